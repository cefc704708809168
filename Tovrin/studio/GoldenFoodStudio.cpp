/*
 * The feeding page wires a replay button and a loop switch to its preview. Both feed m_loopOnly
 * and the page's replay counter, and applyState hands them to the preview.
 */
#include "studio/GoldenFoodStudio.h"

#include "app/SettingsSwitch.h"
#include "home/HomeFont.h"
#include "home/HomeText.h"
#include "home/PawButton.h"

#include <QHBoxLayout>
#include <QLabel>

const StudioPage::Texts& GoldenFoodStudio::texts() {
    static const Texts texts{
        QStringLiteral("DINNER IS SERVED"),
        QStringLiteral("Small paws. Happy meals."),
        QStringLiteral("Food appears beside the puppy. It eats in place, then settles back into "
                       "its familiar sitting pose."),
        QStringLiteral("Approved continuous feeding · 10 seconds · 24 FPS"),
    };
    return texts;
}

GoldenFoodStudio::GoldenFoodStudio(QWidget* parent)
    : GoldenFoodStudio(new GoldenFoodPreview(), parent) {}

GoldenFoodStudio::GoldenFoodStudio(GoldenFoodPreview* preview, QWidget* parent)
    : StudioPage(texts(), preview, 360, parent), m_preview(preview) {
    auto* replayButton = new PawButton(QStringLiteral("Replay feeding"), false, this);
    connect(replayButton, &QAbstractButton::clicked, this, [this] {
        // m_loopOnly is cleared before the switch is unchecked, so the switch's toggled handler
        // sees no change and only startReplay refreshes the preview.
        m_loopOnly = false;
        m_switch->setChecked(false);
        startReplay();
    });
    buttonRow()->addWidget(replayButton);
    const QString title = QStringLiteral("Loop full feeding");
    buttonRow()->addWidget(HomeText::label(title, HomeFont::style(HomeFont::Style::body)));
    m_switch = new SettingsSwitch(title, this);
    connect(m_switch, &QAbstractButton::toggled, this, [this](bool on) {
        // Ignores toggles that match the stored value, such as the one the replay button causes.
        if (on != m_loopOnly) {
            m_loopOnly = on;
            changed();
        }
    });
    buttonRow()->addWidget(m_switch);
    // Pushes the first state to the preview once every control exists.
    changed();
}

void GoldenFoodStudio::applyState() {
    m_preview->apply(replay(), m_loopOnly);
}
