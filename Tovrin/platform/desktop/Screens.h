#pragma once

#include <QList>
#include <QObject>
#include <QRect>

#include <memory>

namespace desktop {

// One screen in Qt's logical coordinates (y down): its whole frame and the
// part windows may use (without panels and docks).
struct ScreenGeometry {
    QRect frame;
    QRect available;
    bool operator==(const ScreenGeometry&) const = default;
};

// The screens the shell places its windows on, in the windowing system's
// order. The system's follows QGuiApplication; tests give made-up screens.
class Screens : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    virtual QList<ScreenGeometry> screens() const = 0;
    // Index of the primary screen in screens(); -1 without screens.
    virtual int primaryIndex() const = 0;

    // The application's screens. Needs a QGuiApplication.
    static std::shared_ptr<Screens> system();

signals:
    // Screens came, went, moved or changed size or work area; a burst of
    // such changes is reported once, after it.
    void changed();
};

} // namespace desktop
