/*
 * Builds the Pantry page from a fixed header and two equal-width cards, one showing the kibble's
 * product picture and one the fresh-water picture. pantryCard() lets each picture spill past its
 * 160-high frame by enlarging the picture widget by the bleed above and below and taking the same
 * amount off the card's top margin and the spacing beneath.
 */
#include "home/PantryPage.h"

#include "home/CardBackground.h"
#include "home/FreshWaterPicture.h"
#include "home/HomeFont.h"
#include "home/HomeText.h"
#include "home/ProductPicture.h"
#include "home/SectionHeader.h"
#include "model/ShopItem.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace {

constexpr int pictureHeight = 160;
constexpr int padding = 23;
// The pictures are scaled by 1.15 about their centre and spill this far
// above and below their 160-high frame, into the card's padding.
const int bleed = ProductPicture::bleed(QSize(0, pictureHeight)).top();

QWidget* pantryCard(QWidget* picture, const QString& title, HomeFill tint) {
    auto* card = new CardBackground(std::move(tint));
    card->setObjectName(QStringLiteral("pantryCard"));
    auto* column = new QVBoxLayout(card);
    // If bleed were 12, the top margin would be 11 and the spacing 2, while the picture would be
    // 184 high with 12-point inner margins, so its frame sits where it would with no bleed.
    column->setContentsMargins(padding, padding - bleed, padding, padding);
    column->setSpacing(14 - bleed);
    picture->setContentsMargins(0, bleed, 0, bleed);
    picture->setFixedHeight(pictureHeight + 2 * bleed);
    picture->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    column->addWidget(picture);
    column->addWidget(HomeText::label(title, HomeFont::rounded(22, QFont::Bold)));
    return card;
}

} // namespace

PantryPage::PantryPage(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("pantryPage"));
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(22);
    column->addWidget(sectionHeader(
        QStringLiteral("A LITTLE EVERYDAY CARE"), QStringLiteral("A full bowl. A happy heart."),
        QStringLiteral("Everyday essentials for your little companion.")));
    const ShopItem* kibble = ShopItem::item(QStringLiteral("kibble"));
    if (!kibble) {
        // qFatal ends the program, so a catalogue without kibble stops here instead of
        // dereferencing a null item.
        qFatal("The shop catalogue has no kibble");
    }
    auto* cards = new QHBoxLayout();
    cards->setSpacing(16);
    // The stretch factor of 1 on both cards splits the row's width evenly between them.
    cards->addWidget(pantryCard(new ProductPicture(*kibble), tr("Everyday bites"),
                                HomeFill(HomePalette::Color::softFill, 0.3)),
                     1);
    cards->addWidget(pantryCard(new FreshWaterPicture(), tr("Fresh water"),
                                HomeFill(HomePalette::Color::panelFill, 0.4)),
                     1);
    column->addLayout(cards);
}
