/*
 * Assembles the main window: a sidebar, then a detail column holding a title bar, a container for
 * the home page, a scroll area for the other pages and a toast. A room widget is drawn behind all
 * of them. Pages are made on their first visit and cached by number. A page that is hidden when
 * data changes is only marked stale, and refreshed when it is shown again. Store changes are
 * gathered into one queued refresh. A blurred backdrop of the painted background feeds the
 * translucent materials.
 */
#include "home/HomeView.h"

#include "app/FennowSettingsView.h"
#include "home/AdoptPage.h"
#include "home/AdoptionAlert.h"
#include "home/FreshWaterPicture.h"
#include "home/HomeFont.h"
#include "home/HomePalette.h"
#include "home/HomeSidebar.h"
#include "home/HomeText.h"
#include "home/HomeWeatherCard.h"
#include "home/MaterialBackdrop.h"
#include "home/MemoriesPage.h"
#include "home/MessageToast.h"
#include "home/MyThingsPage.h"
#include "home/PantryPage.h"
#include "home/PetPage.h"
#include "home/PuppyRoom.h"
#include "home/PuppyStudio.h"
#include "home/ShopPage.h"
#include "home/StorageNoticeBanner.h"
#include "model/PetStore.h"
#include "model/ShopArtwork.h"
#include "platform/desktop/UserAccount.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QShowEvent>
#include <QThreadPool>
#include <QTimer>
#include <QVBoxLayout>

#include <mutex>

// The full-name source and the weather-card factory start as defaults that read the desktop
// account and make a real card; the setters can replace them.
HomeView::HomeView(PetStore& store, QWidget* parent)
    : QWidget(parent), store_(store), selected_(Breed::all().first()),
      fullName_([] { return desktop::UserAccount::fullName(); }),
      weatherCard_([]() -> QWidget* { return new HomeWeatherCard(); }) {
    setObjectName(QStringLiteral("homeView"));
    setMinimumSize(minimumWindowSize);
    resize(1180, 850);
    // The room is made first and lowered, so it sits behind every widget of the layout; it stays
    // outside the layout, and resizeEvent gives it the whole view.
    room_ = new PuppyRoom(this);
    room_->setObjectName(QStringLiteral("room"));
    room_->lower();
    // The backdrop draws through paintBackground, so the blur shows the room on the home page and
    // the plain page background elsewhere.
    backdrop_ =
        MaterialBackdrop::install(this, [this](QPainter& painter) { paintBackground(painter); });
    // Set before any child exists, so every child added below inherits the palette that follows
    // the appearance.
    HomePalette::followAppearance(this);

    auto* columns = new QHBoxLayout(this);
    columns->setContentsMargins(0, 0, 0, 0);
    columns->setSpacing(0);
    sidebar_ = new HomeSidebar();
    connect(sidebar_, &HomeSidebar::pageSelected, this, &HomeView::selectPage);
    columns->addWidget(sidebar_);

    detail_ = new QWidget();
    detail_->setObjectName(QStringLiteral("detailColumn"));
    auto* detail = new QVBoxLayout(detail_);
    detail->setContentsMargins(0, 0, 0, 0);
    detail->setSpacing(0);
    titleBar_ = new QWidget();
    titleBar_->setObjectName(QStringLiteral("titleBar"));
    auto* titleRow = new QHBoxLayout(titleBar_);
    titleRow->setContentsMargins(32, 19, 32, 19);
    // The PlaceholderText role gives the title the palette's secondary label colour.
    pageTitle_ =
        HomeText::label(QString(), HomeFont::system(13, QFont::Medium), QPalette::PlaceholderText);
    pageTitle_->setObjectName(QStringLiteral("pageTitle"));
    titleRow->addWidget(pageTitle_);
    titleRow->addStretch(1);
    detail->addWidget(titleBar_);

    homeContainer_ = new QWidget();
    homeContainer_->setObjectName(QStringLiteral("homeContainer"));
    auto* home = new QVBoxLayout(homeContainer_);
    home->setContentsMargins(32, 8, 32, 18);
    // The home container and the scroll area both stretch, but showCurrentPage keeps only one of
    // them visible at a time.
    detail->addWidget(homeContainer_, 1);

    scroll_ = new QScrollArea();
    scroll_->setObjectName(QStringLiteral("pageScroll"));
    scroll_->setFrameShape(QFrame::NoFrame);
    scroll_->setWidgetResizable(true);
    scroll_->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    scroll_->viewport()->setAutoFillBackground(false);
    auto* pageTop = new QWidget();
    pageTop->setObjectName(QStringLiteral("pageTop"));
    pageTop->setAutoFillBackground(false);
    routerLayout_ = new QVBoxLayout(pageTop);
    routerLayout_->setContentsMargins(32, 15, 32, 30);
    routerLayout_->setSpacing(25);
    banner_ = new StorageNoticeBanner();
    routerLayout_->addWidget(banner_);
    // The trailing stretch keeps short pages at the top; new pages are inserted before it.
    routerLayout_->addStretch(1);
    scroll_->setWidget(pageTop);
    detail->addWidget(scroll_, 1);

    toast_ = new MessageToast();
    detail->addWidget(toast_);
    columns->addWidget(detail_, 1);

    // A burst of store changes leads to one refresh pass through scheduleRefresh.
    connect(&store_, &PetStore::changed, this, &HomeView::scheduleRefresh);
    // The starting page is built first; refreshFrame then sets the sidebar, title bar, banner,
    // toast and room for it.
    showCurrentPage();
    refreshFrame();
}

HomeView::~HomeView() = default;

// --- presentation state

void HomeView::setSelected(const Breed& breed) {
    // A different breed refreshes the adopt page, or marks it stale when it is not showing.
    if (!(breed == selected_)) {
        selected_ = breed;
        refreshPage(HomePage::adopt);
    }
}

void HomeView::setConfirming(bool confirming) {
    if (confirming == confirming_) {
        return;
    }
    confirming_ = confirming;
    // Turning confirmation off closes the alert if one is held; the flag is already cleared at
    // this point.
    if (!confirming_) {
        if (alert_) {
            alert_->close();
        }
        return;
    }
    // The name stays empty when there is no companion.
    std::optional<QString> name;
    if (const std::optional<Companion>& companion = store_.companion()) {
        name = companion->name;
    }
    auto* alert = new AdoptionAlert(name, selected_, this);
    alert_ = alert;
    // On finish, whichever button was used, the flag is cleared directly rather than through
    // setConfirming(false), so the alert that just finished is not closed again. It is deleted
    // later because it is still emitting finished.
    connect(alert, &QMessageBox::finished, this, [this, alert] {
        const bool adopt = alert->adoptionChosen();
        confirming_ = false;
        alert->deleteLater();
        if (adopt) {
            confirmAdoption();
        }
    });
    // open shows the alert window-modal and returns at once; the answer arrives through finished.
    alert->open();
}

void HomeView::setEditingName(bool editing) {
    if (editing != editingName_) {
        editingName_ = editing;
        refreshPage(HomePage::adopt);
    }
}

void HomeView::setPetNameDraft(const QString& draft) {
    if (draft != petNameDraft_) {
        petNameDraft_ = draft;
        refreshPage(HomePage::adopt);
    }
}

// --- actions

void HomeView::selectPage(HomePage page) {
    // Unlike showPage, a choice from the sidebar also clears the toast message and refreshes the
    // store at the current time.
    setPage(page);
    store_.setMessage(QString());
    store_.refresh(currentDate());
}

void HomeView::showPage(HomePage page) {
    setPage(page);
}

void HomeView::browseShop() {
    // The explicit refresh applies the reset filter even when the shop is already showing, a case
    // in which setPage returns early.
    shopFilter_ = QStringLiteral("All");
    setPage(HomePage::shop);
    refreshPage(HomePage::shop);
}

void HomeView::selectShopFilter(const QString& title) {
    if (title != shopFilter_) {
        shopFilter_ = title;
        refreshPage(HomePage::shop);
    }
}

void HomeView::beginRenaming() {
    // Renaming starts from the current name; with no companion, the previous draft is kept.
    if (const std::optional<Companion>& companion = store_.companion()) {
        petNameDraft_ = companion->name;
    }
    // The flag is set directly and the page always refreshed, so the draft just copied shows even
    // when editing was already on.
    editingName_ = true;
    refreshPage(HomePage::adopt);
}

void HomeView::cancelRenaming() {
    setEditingName(false);
}

void HomeView::saveName() {
    // Editing stays open when the store turns down the name.
    if (store_.rename(petNameDraft_)) {
        setEditingName(false);
    }
}

void HomeView::toggleNap() {
    if (store_.isSleeping()) {
        store_.wake();
    } else {
        store_.startNap();
    }
}

void HomeView::confirmAdoption() {
    // An empty name string is passed; only a successful adoption moves to the home page.
    if (store_.adopt(selected_, QString(), currentDate())) {
        setPage(HomePage::pet);
    }
}

void HomeView::adoptSelected() {
    // With no companion the adoption goes ahead at once; otherwise the alert asks first.
    if (!store_.companion()) {
        confirmAdoption();
    } else {
        setConfirming(true);
    }
}

QString HomeView::firstName() const {
    return firstName(fullName_ ? fullName_() : QString());
}

QString HomeView::firstName(const QString& fullName) {
    // Only the space character separates words: a name with tabs stays whole.
    const QStringList words = fullName.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Example: " A  B " splits into A and B and gives A; an empty or all-space name gives the
    // translated "friend".
    return words.isEmpty() ? tr("friend") : words.first();
}

void HomeView::setFullNameSource(std::function<QString()> source) {
    fullName_ = std::move(source);
    // The pet page is refreshed, or marked stale, so that it reads the new source.
    refreshPage(HomePage::pet);
}

Instant HomeView::currentDate() const {
    // Dates come from the store's environment clock, so every action here uses the same time
    // source as the store.
    return store_.environment().clock();
}

void HomeView::setWeatherCardFactory(std::function<QWidget*()> factory) {
    weatherCard_ = std::move(factory);
}

QWidget* HomeView::makeWeatherCard() const {
    // A cleared factory yields no card.
    return weatherCard_ ? weatherCard_() : nullptr;
}

// --- pages

void HomeView::setPage(HomePage page) {
    // Choosing the page already shown does nothing: the scroll position is kept and pageChanged is
    // not emitted.
    if (page == page_) {
        return;
    }
    page_ = page;
    showCurrentPage();
    refreshFrame();
    // Every page opens at its top.
    scroll_->verticalScrollBar()->setValue(0);
    emit pageChanged(page_);
}

QWidget* HomeView::makePage(HomePage page) {
    switch (page) {
    case HomePage::pet:
        // Pages that act on the view receive it by reference; the pantry and studio pages are made
        // without it.
        return new PetPage(*this);
    case HomePage::kitchen:
        return new PantryPage();
    case HomePage::shop:
        return new ShopPage(*this);
    case HomePage::inventory:
        return new MyThingsPage(*this);
    case HomePage::adopt:
        return new AdoptPage(*this);
    case HomePage::memories:
        return new MemoriesPage(*this);
    case HomePage::studio:
        return new PuppyStudio();
    case HomePage::settings:
        break;
    }
    // Made in its place, so the page sets its colours (style sheets among
    // them) from the window's palette from the start.
    return new FennowSettingsView(store_, scroll_->widget());
}

void HomeView::showCurrentPage() {
    // The Puppy studio starts anew at each visit; leaving it ends its preview.
    if (page_ != HomePage::studio) {
        // take removes the studio from the cache, so the next visit builds a fresh one through
        // makePage.
        if (QWidget* studio = pages_.take(int(HomePage::studio))) {
            studio->hide();
            studio->deleteLater();
        }
    }
    // Every cached page except the current one is hidden; only the current one is shown below.
    for (auto it = pages_.begin(); it != pages_.end(); ++it) {
        if (it.key() != int(page_)) {
            it.value()->hide();
        }
    }
    // operator[] inserts a null entry for a page not yet made, and the reference then fills that
    // entry in place.
    QWidget*& content = pages_[int(page_)];
    const bool made = content == nullptr;
    if (made) {
        content = makePage(page_);
        if (page_ == HomePage::pet) {
            // The home page lives outside the scroll area, so it fills the detail column instead
            // of scrolling.
            homeContainer_->layout()->addWidget(content);
        } else {
            // Before the stretch that keeps short pages at the top.
            routerLayout_->insertWidget(routerLayout_->count() - 1, content);
        }
    }
    const bool home = page_ == HomePage::pet;
    homeContainer_->setVisible(home);
    scroll_->setVisible(!home);
    content->show();
    // A page made just now already holds current data, so only a cached page that missed updates
    // while hidden is refreshed; its stale mark is cleared either way.
    if (!made && stale_.value(int(page_))) {
        refreshPage(page_);
    }
    stale_.remove(int(page_));
}

void HomeView::refreshPage(HomePage page) {
    QWidget* content = pages_.value(int(page));
    // A page not yet made has nothing to refresh; it reads current data when it is first built.
    if (!content) {
        return;
    }
    // A page that is not showing is only marked stale; showCurrentPage refreshes it on its next
    // visit.
    if (page != page_) {
        stale_[int(page)] = true;
        return;
    }
    // This chain reaches only these five page types; the pantry, studio and settings pages are
    // left alone.
    if (auto* p = qobject_cast<PetPage*>(content)) {
        p->refresh();
    } else if (auto* p = qobject_cast<ShopPage*>(content)) {
        p->refresh();
    } else if (auto* p = qobject_cast<MyThingsPage*>(content)) {
        p->refresh();
    } else if (auto* p = qobject_cast<AdoptPage*>(content)) {
        p->refresh();
    } else if (auto* p = qobject_cast<MemoriesPage*>(content)) {
        p->refresh();
    }
}

QWidget* HomeView::pageContent(HomePage page) const {
    return pages_.value(int(page));
}

void HomeView::scheduleRefresh() {
    // The first change in a burst queues one call; later changes return here until refreshNow runs
    // and clears the flag.
    if (refreshPending_) {
        return;
    }
    refreshPending_ = true;
    QMetaObject::invokeMethod(this, &HomeView::refreshNow, Qt::QueuedConnection);
}

void HomeView::refreshNow() {
    // The flag is cleared first, so a change signalled during this pass schedules another one.
    refreshPending_ = false;
    refreshFrame();
    // Every page is passed in: the current one refreshes, and hidden pages that exist are marked
    // stale.
    for (const HomePage page : HomePage::allCases()) {
        refreshPage(page);
    }
}

void HomeView::refreshFrame() {
    const bool home = page_ == HomePage::pet;
    sidebar_->setCurrentPage(page_);
    titleBar_->setVisible(page_.hasTitleBar());
    pageTitle_->setText(page_.rawValue());
    const QString notice = store_.storageNotice();
    banner_->setNotice(notice);
    // The banner never shows on the home page, whose scroll area holding it is hidden anyway; an
    // empty notice hides it as well.
    banner_->setVisible(!home && !notice.isEmpty());
    toast_->setMessage(store_.message());
    updateRoom();
}

// --- background

void HomeView::updateRoom() {
    const bool home = page_ == HomePage::pet;
    if (room_) {
        const std::optional<Companion>& companion = store_.companion();
        // Only the breed ID "tabby" gives the room its kitten look.
        room_->setKitten(companion && companion->breedID == QStringLiteral("tabby"));
        // Dark follows this view's palette, which followAppearance keeps on the desktop
        // appearance.
        room_->setDark(HomePalette::scheme(this) == HomePalette::Scheme::dark);
        room_->setVisible(home);
        // Lowered again after being shown, so it stays under the layout's widgets.
        room_->lower();
    }
    // The backdrop is invalidated and the view repainted, so the materials pick up the changed
    // background.
    backdrop_->invalidate();
    update();
}

void HomeView::paintBackground(QPainter& painter) {
    if (page_ == HomePage::pet && room_) {
        // On the home page the room and its children are rendered at the origin into the
        // backdrop's painter.
        room_->render(&painter, QPoint(), QRegion(), QWidget::DrawChildren);
        return;
    }
    painter.fillRect(rect(), HomePalette::color(HomePalette::Color::pageBackground, this));
}

void HomeView::preparePagePictures() {
    static std::once_flag started;
    // call_once starts the preload at most once per process, however many views paint.
    std::call_once(started, [] {
        // The application waits for this pool's work before it ends.
        QThreadPool::globalInstance()->start([] {
            // The first reads happen on a pool thread; FreshWaterPicture keeps its image in a
            // function-local static, so a later page gets it without reading the file.
            ShopArtwork::pictures();
            FreshWaterPicture::picture();
        });
    });
}

void HomeView::paintEvent(QPaintEvent*) {
    if (!painted_) {
        // After this paint, not before it: the window comes first.
        painted_ = true;
        // The zero-time timer runs the preload only after control returns to the event loop from
        // this first paint.
        QTimer::singleShot(0, this, &HomeView::preparePagePictures);
    }
    // On the home page the room, a child widget, paints the background itself, so nothing is
    // filled here.
    if (page_ == HomePage::pet && room_) {
        return;
    }
    QPainter painter(this);
    painter.fillRect(rect(), HomePalette::color(HomePalette::Color::pageBackground, this));
}

void HomeView::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    if (room_) {
        // The room takes the whole view, sidebar included, because it is in no layout.
        room_->setGeometry(rect());
    }
}

void HomeView::changeEvent(QEvent* event) {
    QWidget::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        // The appearance switched: greys, the room and the blurred backdrop.
        updateRoom();
    }
}

void HomeView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Only a show requested by the program refreshes the store; a spontaneous one from the window
    // system, such as un-minimising, does not.
    if (!event->spontaneous()) {
        store_.refresh(currentDate());
    }
}
