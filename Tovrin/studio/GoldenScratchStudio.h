#pragma once

#include "studio/GoldenScratchPreview.h"
#include "studio/StudioPage.h"

// The scratch-and-stretch page: Pause/Play, "Replay scratch" (from 0 s, so
// the scratch comes 1.5 s later) and "Replay stretch" (from 3 s, so the
// stretch comes 0.5 s later).
class GoldenScratchStudio : public StudioPage {
public:
    explicit GoldenScratchStudio(QWidget* parent = nullptr);

    static const Texts& texts();
    // Restarts the preview from `start` seconds and plays it.
    void replay(double from);

    double startTime() const { return m_startTime; }
    GoldenScratchPreview* preview() const { return m_preview; }

protected:
    void applyState() override;

private:
    GoldenScratchStudio(GoldenScratchPreview* preview, QWidget* parent);

    GoldenScratchPreview* m_preview;
    double m_startTime = 0;
};
