#pragma once

#include "studio/GoldenFoodPreview.h"
#include "studio/StudioPage.h"

class SettingsSwitch;

// The feeding page: its preview in a 360-point card, "Replay feeding"
// (which turns the loop off and starts one full visit) and the switch
// "Loop full feeding".
class GoldenFoodStudio : public StudioPage {
public:
    explicit GoldenFoodStudio(QWidget* parent = nullptr);

    static const Texts& texts();

    bool loopOnly() const { return m_loopOnly; }
    GoldenFoodPreview* preview() const { return m_preview; }
    SettingsSwitch* loopSwitch() const { return m_switch; }

protected:
    void applyState() override;

private:
    GoldenFoodStudio(GoldenFoodPreview* preview, QWidget* parent);

    GoldenFoodPreview* m_preview;
    SettingsSwitch* m_switch;
    bool m_loopOnly = false;
};
