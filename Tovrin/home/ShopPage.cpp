/*
 * Builds the Shop page column from top to bottom: header, hero card, a scroll area of category
 * chips, the product grid and the note on coins, then calls refresh() to match chips and grid to
 * the view's shop filter. A chip click changes nothing here directly; it asks the HomeView to
 * select that filter, and the page shows it on its next refresh(). catalogItem() stops the program
 * when a hero item id is not in the catalogue.
 */
#include "home/ShopPage.h"

#include "home/CapsuleTag.h"
#include "home/CardBackground.h"
#include "home/CategoryChip.h"
#include "home/HomeFont.h"
#include "home/HomeText.h"
#include "home/HomeView.h"
#include "home/ProductCard.h"
#include "home/ProductGrid.h"
#include "home/ProductPicture.h"
#include "home/SectionHeader.h"
#include "model/ShopCategory.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {

const ShopItem& catalogItem(const char* id) {
    const ShopItem* item = ShopItem::item(QString::fromLatin1(id));
    if (!item) {
        // qFatal ends the process, so a hero naming an unknown item fails while the page is built.
        qFatal("The shop catalogue has no %s", id);
    }
    return *item;
}

// A hero picture framed `frame`, with room for its 1.15 scale to spill.
QWidget* heroPicture(const char* id, QSize frame) {
    auto* picture = new ProductPicture(catalogItem(id));
    // The widget is the frame grown by the bleed, with the bleed as contents margins, so the
    // picture keeps `frame` as its frame while its 1.15 scale has room to draw.
    const QMargins bleed = ProductPicture::bleed(frame);
    picture->setContentsMargins(bleed);
    picture->setFixedSize(frame.grownBy(bleed));
    return picture;
}

QWidget* shopHero() {
    auto* hero = new CardBackground(HomeFill(HomePalette::Color::softFill, 0.65));
    hero->setObjectName(QStringLiteral("shopHero"));
    auto* row = new QHBoxLayout(hero);
    // The pictures' spill reaches into the padding, so it is taken off here.
    row->setContentsMargins(23, 23 - 10, 23 - 8, 23 - 10);
    row->setSpacing(8);
    auto* words = new QVBoxLayout();
    words->setSpacing(10);
    CapsuleTag* tag =
        capsuleTag(QObject::tr("A LITTLE TREAT FOR YOUR FRIEND"), HomeFill(QColor(Qt::white), 0.8));
    // The capsule is white in both appearances: its text keeps the light label colour.
    HomePalette::force(tag, HomePalette::Scheme::light);
    words->addWidget(tag, 0, Qt::AlignLeft);
    words->addWidget(HomeText::label(QObject::tr("Comfort comes in\nall shapes and sizes."),
                                     HomeFont::rounded(24, QFont::Bold)));
    words->addWidget(HomeText::label(QObject::tr("Start with 300 coins. Collect 40 more each day."),
                                     HomeFont::system(12), QPalette::PlaceholderText));
    words->addStretch(1);
    auto* wordsHolder = new QWidget();
    wordsHolder->setLayout(words);
    // The words get back the 10 taken off the row's top and bottom, so the text still sits 13 + 10
    // = 23 from the card's edge.
    words->setContentsMargins(0, 10, 0, 10);
    row->addWidget(wordsHolder, 0, Qt::AlignVCenter);
    row->addStretch(1);
    row->addWidget(heroPicture("nest", QSize(165, 130)), 0, Qt::AlignVCenter);
    row->addWidget(heroPicture("cloud-ball", QSize(95, 105)), 0, Qt::AlignVCenter);
    return hero;
}

} // namespace

ShopPage::ShopPage(HomeView& view, QWidget* parent) : QWidget(parent), view_(view) {
    setObjectName(QStringLiteral("shopPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);
    column->addWidget(sectionHeader(
        QStringLiteral("THE MIRROWEN SHOP"), QStringLiteral("Good things for tiny paws."),
        QStringLiteral("Fill the pantry, find a favorite toy, or make nap time a little cozier.")));
    column->addWidget(shopHero());

    auto* chipScroll = new QScrollArea();
    chipScroll->setObjectName(QStringLiteral("categoryChips"));
    chipScroll->setFrameShape(QFrame::NoFrame);
    chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    chipScroll->setWidgetResizable(true);
    chipScroll->viewport()->setAutoFillBackground(false);
    auto* chipRowHolder = new QWidget();
    chipRowHolder->setAutoFillBackground(false);
    auto* chipRow = new QHBoxLayout(chipRowHolder);
    chipRow->setContentsMargins(0, 0, 0, 0);
    chipRow->setSpacing(8);
    // Each lambda captures its own title by value, so every chip selects its own filter.
    for (const QString& title : chipTitles()) {
        auto* chip = new CategoryChip(title);
        connect(chip, &QAbstractButton::clicked, this,
                [this, title] { view_.selectShopFilter(title); });
        chips_.append(chip);
        chipRow->addWidget(chip);
    }
    chipRow->addStretch(1);
    chipScroll->setWidget(chipRowHolder);
    // The area is held to the height of one row of chips; with both scroll bars off it never shows
    // a bar.
    chipScroll->setFixedHeight(chipRowHolder->sizeHint().height());
    column->addWidget(chipScroll);

    grid_ = new ProductGrid(view_, false);
    grid_->setObjectName(QStringLiteral("shopGrid"));
    column->addWidget(grid_);

    column->addWidget(HomeText::label(
        tr("Coins belong to your little world. Purchases use in-app coins; there are no "
           "real-money payments."),
        HomeFont::system(11), QPalette::PlaceholderText));
    // Run once here so the first chip selection and grid contents already follow the current
    // filter.
    refresh();
}

QStringList ShopPage::chipTitles() {
    QStringList titles{QStringLiteral("All")};
    for (const ShopCategory category : ShopCategory::allCases()) {
        titles << category.rawValue();
    }
    return titles;
}

bool ShopPage::keeps(const QString& filter, const QString& categoryTitle) {
    // "All" keeps every item; any other filter keeps only items whose category title equals it
    // exactly.
    return filter == QStringLiteral("All") || filter == categoryTitle;
}

QList<ProductCard*> ShopPage::shownCards() const {
    return grid_->shownCards();
}

void ShopPage::refresh() {
    const QString filter = view_.shopFilter();
    for (CategoryChip* chip : chips_) {
        // A chip is selected by comparing its text with the filter, which works because chip texts
        // are the strings chipTitles() returns.
        chip->setSelected(chip->text() == filter);
    }
    // Each item is kept or dropped by keeps() with the filter and its category's raw value.
    grid_->refresh(
        [&filter](const ShopItem& item) { return keeps(filter, item.category.rawValue()); });
}
