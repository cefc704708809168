#pragma once

#include "studio/StudioPage.h"

// The standard studio page of a clip player: its preview in a 380-point
// card, then Pause/Play and the page's Replay button.
template <class Preview> class StudioClipPage : public StudioPage {
public:
    StudioClipPage(const Texts& texts, const QString& replayLabel, QWidget* parent = nullptr)
        : StudioClipPage(texts, replayLabel, new Preview(), parent) {}

    Preview* preview() const { return m_preview; }

protected:
    void applyState() override { m_preview->apply(playing(), replay()); }

private:
    StudioClipPage(const Texts& texts, const QString& replayLabel, Preview* preview,
                   QWidget* parent)
        : StudioPage(texts, preview, 380, parent), m_preview(preview) {
        addPausePlayButton();
        addReplayButton(replayLabel);
        changed();
    }

    Preview* m_preview;
};
