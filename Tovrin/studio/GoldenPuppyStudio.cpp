/*
 * Builds the golden puppy page around one scene that a scene view shows directly. The page's four
 * texts and the speed list are built once and shared. Each soft button runs its scene action, then
 * sets the page playing. The speed picker writes its item's rate into the scene's `playbackRate`.
 * `applyState` and the show and hide handlers decide the scene's `playing` flag.
 */
#include "studio/GoldenPuppyStudio.h"

#include "home/HomeFont.h"
#include "home/HomeText.h"
#include "home/PawButton.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHideEvent>
#include <QLabel>
#include <QShowEvent>

const StudioPage::Texts& GoldenPuppyStudio::texts() {
    static const Texts texts{
        QStringLiteral("MEET YOUR GOLDEN PUPPY"),
        QStringLiteral("A little wag. A little hello."),
        QStringLiteral("Wake and stretch: sleepy eyes open, shoulders lift, then a gentle return "
                       "to sitting."),
        QString::fromUtf8("Character preview · Golden retriever puppy · Breathing, blink and "
                          "tail wag"),
    };
    return texts;
}

const std::vector<GoldenPuppyStudio::Speed>& GoldenPuppyStudio::speeds() {
    static const std::vector<Speed> list{
        {QStringLiteral("Gentle"), 0.5},
        {QStringLiteral("Normal"), 1.0},
        {QStringLiteral("Quick"), 1.5},
    };
    return list;
}

GoldenPuppyStudio::GoldenPuppyStudio(QWidget* parent)
    : GoldenPuppyStudio(new stage::SceneView(), parent) {}

// The delegating constructor creates the view first, so the same pointer reaches both `StudioPage`
// and `m_view`.
GoldenPuppyStudio::GoldenPuppyStudio(stage::SceneView* view, QWidget* parent)
    : StudioPage(texts(), view, 460, parent), m_view(view),
      m_scene(std::make_shared<GoldenPuppyScene>(QSizeF(700, 460))) {
    descriptionLabel()->setFont(HomeFont::system(14));
    footnoteLabel()->setFont(HomeFont::system(11));
    m_view->setAttribute(Qt::WA_TranslucentBackground);
    m_view->setPreferredFramesPerSecond(60);
    m_view->setAccessibleName(
        QStringLiteral("Animated golden retriever puppy blinking and wagging its tail"));
    m_view->presentScene(m_scene);

    buttonRow()->setSpacing(16);
    addPausePlayButton();
    addSoftButton(QStringLiteral("Wake & stretch"), [this] { m_scene->startAnimation(true); });
    addSoftButton(QStringLiteral("Idle"), [this] { m_scene->startAnimation(false); });
    addSoftButton(QStringLiteral("Replay"), [this] { m_scene->replay(); });

    auto* picker = new QWidget(this);
    picker->setFixedWidth(200);
    auto* row = new QHBoxLayout(picker);
    row->setContentsMargins(0, 0, 0, 0);
    const QString title = QStringLiteral("Speed");
    row->addWidget(HomeText::label(title, HomeFont::style(HomeFont::Style::body)));
    m_picker = new QComboBox(picker);
    for (const Speed& speed : speeds()) {
        m_picker->addItem(speed.label, speed.rate);
    }
    // The index is set before the signal is connected, so no handler runs and the scene keeps its
    // default rate of 1.0, which matches this item.
    m_picker->setCurrentIndex(1); // "Normal", the scene's own rate
    m_picker->setAccessibleName(title);
    row->addWidget(m_picker, 1);
    connect(m_picker, &QComboBox::currentIndexChanged, this, [this](int index) {
        // A combo box reports -1 when it has no current item, and that index has no data to read.
        if (index >= 0) {
            m_scene->playbackRate = m_picker->itemData(index).toDouble();
        }
    });
    buttonRow()->addWidget(picker);
    changed();
}

PawButton* GoldenPuppyStudio::addSoftButton(const QString& title, std::function<void()> action) {
    auto* button = new PawButton(title, true, this);
    // The action runs before `setPlaying(true)`, so pressing Idle or Replay while paused restarts
    // the clip and also sets it playing.
    connect(button, &QAbstractButton::clicked, this, [this, action = std::move(action)] {
        action();
        setPlaying(true);
    });
    buttonRow()->addWidget(button);
    return button;
}

void GoldenPuppyStudio::applyState() {
    m_scene->playing = playing();
}

void GoldenPuppyStudio::showEvent(QShowEvent* event) {
    StudioPage::showEvent(event);
    // Spontaneous show and hide events come from the window system, for example on restore. Only
    // explicit shows restart the wake.
    if (!event->spontaneous()) {
        m_scene->startAnimation(true);
        setPlaying(true);
    }
}

void GoldenPuppyStudio::hideEvent(QHideEvent* event) {
    StudioPage::hideEvent(event);
    if (!event->spontaneous()) {
        // This writes the scene's flag directly rather than calling `setPlaying`, which is why the
        // page's Pause/Play state survives a hide.
        m_scene->playing = false;
    }
}
