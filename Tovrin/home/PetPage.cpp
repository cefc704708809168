/*
 * Builds the Home page as one vertical stack with two alternative contents: the welcome card, and
 * the companion layout with the greeting on the left and a fixed-width status column on the right.
 * refresh() reads the store through the HomeView, shows exactly one of the two, then fills the
 * greeting, refreshes the needs card and sets the Pet button's tooltip. Care buttons call runCare,
 * which forwards to the shared AppDelegate. An event filter on the status column builds the
 * weather card when the column is shown and drops it when it is hidden.
 */
#include "home/PetPage.h"

#include "app/AppDelegate.h"
#include "home/CachedShadowEffect.h"
#include "home/CareButton.h"
#include "home/ElidedLabel.h"
#include "home/GlassCard.h"
#include "home/HomeFont.h"
#include "home/HomePalette.h"
#include "home/HomeText.h"
#include "home/HomeView.h"
#include "home/NeedsCard.h"
#include "home/WelcomeCard.h"
#include "model/PetStore.h"
#include "scene/SceneColor.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// These values travel as int through each button's lambda and are matched again in runCare's
// switch.
enum CareAction { treats, water, play, pet };

// The waving hand after the first name.
const QString wave = QStringLiteral(" \U0001F44B");

// One care button: its action, its symbol name and title as Latin-1 literals, and its tint.
struct CareRow {
    CareAction action;
    const char* symbol;
    const char* title;
    QColor tint;
};

// The effect gets twice the given radius, and the shadow is offset 2 downward.
QGraphicsEffect* textShadow(double opacity, double radius, QObject* parent) {
    return new CachedShadowEffect(QColor::fromRgbF(0, 0, 0, float(opacity)), radius * 2,
                                  QPointF(0, 2), parent);
}

} // namespace

PetPage::PetPage(HomeView& view, QWidget* parent) : QWidget(parent), view_(view) {
    setObjectName(QStringLiteral("petPage"));
    auto* stack = new QVBoxLayout(this);
    stack->setContentsMargins(0, 0, 0, 0);
    welcome_ = new WelcomeCard(view_);
    stack->addWidget(welcome_);

    // Created without a parent; the stack takes it at the end of the constructor.
    companionLayout_ = new QWidget();
    companionLayout_->setObjectName(QStringLiteral("companionLayout"));
    // Over the room picture everything is drawn in the dark scheme, white.
    HomePalette::force(companionLayout_, HomePalette::Scheme::dark);
    HomeText::setColor(companionLayout_, Qt::white);
    auto* columns = new QHBoxLayout(companionLayout_);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(24);

    auto* greetingBlock = new QWidget();
    greetingBlock->setObjectName(QStringLiteral("greetingBlock"));
    auto* greetingColumn = new QVBoxLayout(greetingBlock);
    // The top margin of 110 pushes the greeting down over the room picture, and the stretch below
    // keeps it at the top.
    greetingColumn->setContentsMargins(0, 110, 0, 0);
    // The shadow lies on the text alone, not on the empty column below it:
    // its cost grows with the area it covers.
    auto* greetingText = new QWidget();
    greetingText->setObjectName(QStringLiteral("greetingText"));
    auto* textColumn = new QVBoxLayout(greetingText);
    textColumn->setContentsMargins(0, 0, 0, 0);
    textColumn->setSpacing(12);
    // A long first name ends in "…" before the wave.
    auto* title = HomeText::elided(QString(), HomeFont::rounded(38, QFont::DemiBold));
    title->setKeptEnding(wave);
    title_ = title;
    title_->setObjectName(QStringLiteral("greetingTitle"));
    textColumn->addWidget(title_);
    textColumn->addWidget(
        HomeText::label(tr("A little happiness for your workday."), HomeFont::system(17)));
    greetingText->setGraphicsEffect(textShadow(0.45, 12, greetingText));
    greetingColumn->addWidget(greetingText);
    greetingColumn->addStretch(1);
    columns->addWidget(greetingBlock, 1);

    statusColumn_ = new QWidget();
    statusColumn_->setObjectName(QStringLiteral("statusColumn"));
    // 320 for the cards plus 4 for the right contents margin set just below.
    statusColumn_->setFixedWidth(320 + 4);
    auto* status = new QVBoxLayout(statusColumn_);
    status->setContentsMargins(0, 0, 4, 0);
    status->setSpacing(16);
    // With the layout's spacing of 16 added after this item, the first visible card sits 50 below
    // the column's top.
    status->addSpacing(50 - 16);
    weather_ = new GlassCard();
    weather_->setObjectName(QStringLiteral("weatherGlass"));
    // Stays hidden until makeWeatherCard receives a card.
    weather_->hide();
    status->addWidget(weather_);
    auto* needsGlass = new GlassCard();
    needs_ = new NeedsCard(view_);
    needsGlass->setContent(needs_);
    status->addWidget(needsGlass);
    auto* careRow = new QHBoxLayout();
    careRow->setContentsMargins(0, 12, 0, 0);
    careRow->setSpacing(10);
    const CareRow rows[] = {
        {treats, "takeoutbag.and.cup.and.straw", "Treats", SceneColor::systemOrange()},
        {water, "drop", "Water", SceneColor::systemCyan()},
        {play, "play", "Play", SceneColor::systemOrange()},
        {pet, "heart", "Pet", SceneColor::systemPink()},
    };
    for (const CareRow& row : rows) {
        auto* button = new CareButton(QString::fromLatin1(row.symbol),
                                      QString::fromLatin1(row.title), row.tint);
        // Copied into an int so that the lambda captures a plain value.
        const int action = row.action;
        connect(button, &QAbstractButton::clicked, this, [this, action] { runCare(action); });
        // Kept so that careButton can find a button by its title.
        care_ << button;
        careRow->addWidget(button, 1);
    }
    status->addLayout(careRow);
    status->addStretch(1);
    status->addSpacing(20);
    // Lets eventFilter see the column's Show and Hide events.
    statusColumn_->installEventFilter(this);
    columns->addWidget(statusColumn_, 0, Qt::AlignTop);

    stack->addWidget(companionLayout_);
    // Runs last because refresh uses title_, needs_ and care_, which are all set by now.
    refresh();
}

// The boundaries are exclusive upper bounds: hour 11 gives morning, 12 and 16 give afternoon, and
// 17 gives evening.
QString PetPage::greeting(int hour) {
    if (hour < 12) {
        return tr("Good morning");
    }
    if (hour < 17) {
        return tr("Good afternoon");
    }
    return tr("Good evening");
}

QString PetPage::greetingTitle() const {
    return title_->text();
}

// Matches CareButton's text against the untranslated titles from the care rows and returns the
// first match, or null.
CareButton* PetPage::careButton(const QString& title) const {
    for (CareButton* button : care_) {
        if (button->text() == title) {
            return button;
        }
    }
    return nullptr;
}

QWidget* PetPage::weatherCard() const {
    return weather_->content();
}

void PetPage::refresh() {
    const PetStore& store = view_.store();
    const std::optional<Companion>& companion = store.companion();
    // Exactly one of the two contents is visible. Without a companion, nothing else is updated.
    welcome_->setVisible(!companion);
    companionLayout_->setVisible(companion.has_value());
    if (!companion) {
        return;
    }
    // The hour is taken in the environment's current time zone, not the system's, so the greeting
    // follows the store's clock.
    const int hour =
        store.now().toDateTime().toTimeZone(store.environment().timeZone.current()).time().hour();
    // The greeting word is translated; the name is the user's own.
    title_->setText(greeting(hour) + QStringLiteral(",\n") + view_.firstName() + wave);
    needs_->refresh();
    if (CareButton* petButton = careButton(QStringLiteral("Pet"))) {
        petButton->setEnabled(true);
        // The tooltip text depends only on whether the companion's breed ID is "tabby".
        petButton->setToolTip(companion->breedID == QStringLiteral("tabby")
                                  ? tr("Scratch under Doodle’s chin")
                                  : tr("Pet your puppy"));
    }
}

void PetPage::runCare(int action) {
    // The care buttons go through the delegate: each care action also drives
    // the desktop scene. Without a delegate they do nothing.
    AppDelegate* delegate = AppDelegate::shared();
    if (!delegate) {
        return;
    }
    // Each action maps to one delegate call; any other value does nothing.
    switch (action) {
    case treats:
        delegate->homeTreats();
        break;
    case water:
        delegate->homeWater();
        break;
    case play:
        delegate->homePlay();
        break;
    case pet:
        delegate->petCompanion();
        break;
    }
}

bool PetPage::eventFilter(QObject* watched, QEvent* event) {
    if (watched == statusColumn_) {
        // The weather card lives while the status column is shown: each time
        // it comes back (Home again, the window shown again) a new card starts.
        if (event->type() == QEvent::Show) {
            makeWeatherCard();
        } else if (event->type() == QEvent::Hide) {
            dropWeatherCard();
        }
    }
    // The event is passed on and never consumed, so the column still handles its own show and
    // hide.
    return QWidget::eventFilter(watched, event);
}

// A null card from the view leaves the glass hidden.
void PetPage::makeWeatherCard() {
    QWidget* card = view_.makeWeatherCard();
    weather_->setContent(card);
    weather_->setVisible(card != nullptr);
}

void PetPage::dropWeatherCard() {
    // Clears the glass's content; the next Show of the column builds a fresh card.
    weather_->setContent(nullptr);
}
