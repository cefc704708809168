/*
 * Builds the needs card: rows for hunger, thirst and mood, each followed by a thin divider, then
 * an activity line with a Nap/Wake button. The three status lists are function statics built on
 * first use and shared by every card. refresh() copies the companion's values and the store's
 * sleep state into the rows, activity text and button; with no companion it changes nothing. The
 * button only forwards clicks to the view's toggleNap().
 */
#include "home/NeedsCard.h"

#include "home/BorderlessButton.h"
#include "home/HomeFont.h"
#include "home/HomeText.h"
#include "home/HomeView.h"
#include "home/NeedRow.h"
#include "home/SymbolBadge.h"
#include "model/PetStore.h"
#include "scene/SceneColor.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The platform's divider line under white at 0.15.
class Divider : public QWidget {
public:
    Divider() { setFixedHeight(1); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The two white fills stack to a coverage of about 0.24, that is 1 - 0.9 × 0.85.
        painter.fillRect(rect(), QColor::fromRgbF(1, 1, 1, 0.1f));
        painter.fillRect(rect(), QColor::fromRgbF(1, 1, 1, 0.15f));
    }
};

} // namespace

const QStringList& NeedsCard::hungerBands() {
    // Ordered as NeedRow::status expects: best state first, worst last.
    static const QStringList bands{QStringLiteral("Full and content"), QStringLiteral("Quite full"),
                                   QStringLiteral("Ready for a bite"), QStringLiteral("Hungry")};
    return bands;
}

const QStringList& NeedsCard::thirstBands() {
    static const QStringList bands{QStringLiteral("Refreshed"), QStringLiteral("Well hydrated"),
                                   QStringLiteral("Needs water soon"), QStringLiteral("Thirsty")};
    return bands;
}

const QStringList& NeedsCard::moodBands() {
    static const QStringList bands{QStringLiteral("Delighted!"), QStringLiteral("Happy"),
                                   QStringLiteral("Needs attention"), QStringLiteral("Needs love")};
    return bands;
}

NeedsCard::NeedsCard(HomeView& view, QWidget* parent) : QWidget(parent), view_(view) {
    setObjectName(QStringLiteral("needsCard"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(20);
    hunger_ = new NeedRow(QStringLiteral("fork.knife"), QStringLiteral("Hunger"), hungerBands(),
                          SceneColor::systemOrange());
    thirst_ = new NeedRow(QStringLiteral("drop.fill"), QStringLiteral("Thirst"), thirstBands(),
                          SceneColor::systemCyan());
    mood_ = new NeedRow(QStringLiteral("face.smiling"), QStringLiteral("Mood"), moodBands(),
                        SceneColor::systemGreen());
    // A divider also follows the mood row, separating the needs from the activity line.
    for (NeedRow* row : {hunger_, thirst_, mood_}) {
        column->addWidget(row);
        column->addWidget(new Divider());
    }

    auto* activity = new QHBoxLayout();
    activity->setSpacing(14);
    activity->addWidget(
        new SymbolBadge(QStringLiteral("bolt.fill"), 22, SceneColor::systemPurple()));
    auto* words = new QVBoxLayout();
    words->setSpacing(6);
    words->addWidget(HomeText::label(tr("Activity"),
                                     HomeFont::style(HomeFont::Style::subheadline, QFont::Bold)));
    activity_ = HomeText::label(QString(), HomeFont::style(HomeFont::Style::caption));
    activity_->setObjectName(QStringLiteral("activityText"));
    words->addWidget(activity_);
    activity->addLayout(words);
    activity->setAlignment(words, Qt::AlignVCenter);
    activity->addStretch(1);
    nap_ = new BorderlessButton(QString());
    nap_->setObjectName(QStringLiteral("napButton"));
    connect(nap_, &QAbstractButton::clicked, this, [this] { view_.toggleNap(); });
    activity->addWidget(nap_);
    column->addLayout(activity);
}

QString NeedsCard::activity() const {
    return activity_->text();
}

void NeedsCard::refresh() {
    const PetStore& store = view_.store();
    const std::optional<Companion>& companion = store.companion();
    // Without a companion the card keeps its last values, or the constructor's zeros with an empty
    // activity text and an empty button.
    if (!companion) {
        return;
    }
    hunger_->setValue(companion->satiety);
    thirst_->setValue(companion->hydration);
    mood_->setValue(companion->happiness);
    // While sleeping the activity reads "Resting" whatever motionLabel() returns.
    activity_->setText(store.isSleeping() ? QStringLiteral("Resting") : store.motionLabel());
    nap_->setText(store.isSleeping() ? tr("Wake") : tr("Nap"));
    // "Nap" and "Wake" differ in width, so the button's size hint is refreshed for the layout.
    nap_->updateGeometry();
}
