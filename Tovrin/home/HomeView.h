#pragma once

#include "home/HomePage.h"
#include "model/Breed.h"
#include "model/Instant.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

#include <functional>

class PetStore;
class HomeSidebar;
class MessageToast;
class StorageNoticeBanner;
class AdoptionAlert;
class MaterialBackdrop;
class PuppyRoom;
class QLabel;
class QScrollArea;
class QVBoxLayout;

// The Home window's root view: a dark sidebar of four pages and a detail
// column with an optional title bar, the current page and the message toast.
// It holds the presentation state the pages share (the page shown, the breed
// chosen for adoption, the adoption alert and rename popover flags, the
// rename text, the shop filter) and the actions that change it; everything
// else is read from the store.
//
// Pages refresh in place from the store's changes, coalesced to one refresh
// per pass of the event loop; a page that is not shown refreshes when it is
// shown again. Nothing a page shows live (the kitten's loop, portraits, the
// weather card) is made again by a refresh.
class HomeView : public QWidget {
    Q_OBJECT
public:
    explicit HomeView(PetStore& store, QWidget* parent = nullptr);
    ~HomeView() override;

    PetStore& store() const { return store_; }

    // --- presentation state
    HomePage page() const { return page_; }
    const Breed& selected() const { return selected_; }
    void setSelected(const Breed& breed);
    bool confirming() const { return confirming_; }
    void setConfirming(bool confirming);
    bool editingName() const { return editingName_; }
    void setEditingName(bool editing);
    QString petNameDraft() const { return petNameDraft_; }
    void setPetNameDraft(const QString& draft);
    QString shopFilter() const { return shopFilter_; }

    // --- actions
    // The sidebar's: shows the page, clears the store's message and brings
    // the store up to date, also for the page already shown.
    void selectPage(HomePage page);
    // Shows the page and does nothing else.
    void showPage(HomePage page);
    // The Shop page on all categories.
    void browseShop();
    void selectShopFilter(const QString& title);
    void beginRenaming();
    void cancelRenaming();
    void saveName();
    void toggleNap();
    // Adopts `selected` with the breed's default name; shows Home when accepted.
    void confirmAdoption();
    // The adopt button: adopts at once without a companion, otherwise asks first.
    void adoptSelected();

    // The word the greeting addresses the user by.
    QString firstName() const;
    static QString firstName(const QString& fullName);
    // Where the user's full name comes from (the account database by default).
    void setFullNameSource(std::function<QString()> source);
    // The current date: the store's clock.
    Instant currentDate() const;
    // Makes the Home page's weather card each time the status column comes
    // on screen (the default card asks the configured forecast service).
    void setWeatherCardFactory(std::function<QWidget*()> factory);
    QWidget* makeWeatherCard() const;

    // Applies a pending refresh now (the event loop does it otherwise).
    void refreshNow();
    // The widget that shows a page's content, if it was made.
    QWidget* pageContent(HomePage page) const;
    QScrollArea* pageScroll() const { return scroll_; }
    MaterialBackdrop* backdrop() const { return backdrop_; }
    // The widget behind the Home page (the room), if any.
    PuppyRoom* roomView() const { return room_; }

    static constexpr QSize minimumWindowSize{1100, 760};

signals:
    void pageChanged(HomePage page);

protected:
    void showEvent(QShowEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void scheduleRefresh();
    void setPage(HomePage page);
    QWidget* makePage(HomePage page);
    void showCurrentPage();
    void refreshFrame();
    void refreshPage(HomePage page);
    void updateRoom();
    void paintBackground(QPainter& painter);
    // Reads the pictures the other pages show, once per process, on a
    // background thread once the window has painted, so a first visit finds
    // them ready.
    static void preparePagePictures();

    PetStore& store_;
    HomePage page_ = HomePage::pet;
    Breed selected_;
    bool confirming_ = false;
    bool editingName_ = false;
    QString petNameDraft_;
    QString shopFilter_ = QStringLiteral("All");
    std::function<QString()> fullName_;
    std::function<QWidget*()> weatherCard_;

    bool refreshPending_ = false;
    QHash<int, bool> stale_;

    HomeSidebar* sidebar_ = nullptr;
    QWidget* detail_ = nullptr;
    QWidget* titleBar_ = nullptr;
    QLabel* pageTitle_ = nullptr;
    QWidget* homeContainer_ = nullptr;
    QScrollArea* scroll_ = nullptr;
    QVBoxLayout* routerLayout_ = nullptr;
    StorageNoticeBanner* banner_ = nullptr;
    MessageToast* toast_ = nullptr;
    QPointer<AdoptionAlert> alert_;
    PuppyRoom* room_ = nullptr;
    MaterialBackdrop* backdrop_ = nullptr;
    QHash<int, QWidget*> pages_;
    bool painted_ = false;
};
