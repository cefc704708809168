#pragma once

#include "home/PreviewCoordinator.h"
#include "studio/GoldenFullBodyView.h"

#include <QString>
#include <QWidget>

// The full-body studio page's preview: a GoldenFullBodyView (700 × 460
// points until the page sizes it) that takes the page's state through
// apply(). Its coordinator remembers the camera angle and the replay counter
// last applied (empty and -1 at first), so the first apply sets the angle
// and restarts the movement.
class GoldenFullBodyPreview : public QWidget {
    Q_OBJECT
public:
    explicit GoldenFullBodyPreview(QWidget* parent = nullptr);

    // The page's state: playing or paused; a new angle moves only the
    // camera; a new replay counter restarts the movement, playing.
    void apply(bool playing, const QString& angle, int replay);

    GoldenFullBodyView* view() const { return m_view; }

    PreviewCoordinator<QString> coordinator = makePreviewCoordinator<QString>();

private:
    GoldenFullBodyView* m_view;
};
