#pragma once

#include "studio/GoldenFullBodyPreview.h"
#include "studio/StudioPage.h"

#include <QString>
#include <QStringList>

class QComboBox;

// The full-body page: the 3D wake and stretch in a 460-point card without a
// fill (the view paints it whole), Pause/Play, "Replay stretch" and the
// camera picker "View". Its state adds the camera angle ("Three-quarter")
// to the page's playing and replay.
class GoldenFullBodyStudio : public StudioPage {
public:
    explicit GoldenFullBodyStudio(QWidget* parent = nullptr);

    static const Texts& texts();
    // The picker's options, each its own value.
    static const QStringList& angles();

    QString angle() const { return m_angle; }
    GoldenFullBodyPreview* preview() const { return m_preview; }
    QComboBox* anglePicker() const { return m_picker; }

protected:
    void applyState() override;

private:
    GoldenFullBodyStudio(GoldenFullBodyPreview* preview, QWidget* parent);

    GoldenFullBodyPreview* m_preview;
    QComboBox* m_picker;
    QString m_angle = QStringLiteral("Three-quarter");
};
