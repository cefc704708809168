// The Home window's shared look: palette, fonts, buttons and small pictures.
#include "home/CachedShadowEffect.h"
#include "home/CapsuleTag.h"
#include "home/CardBackground.h"
#include "home/CompanionAvatar.h"
#include "home/FittedPicture.h"
#include "home/FreshWaterPicture.h"
#include "home/HomeFont.h"
#include "home/HomePage.h"
#include "home/HomePalette.h"
#include "home/MaterialBackdrop.h"
#include "home/PawButton.h"
#include "home/ProductPicture.h"
#include "home/PuppyFloorShadow.h"
#include "home/SectionHeader.h"
#include "scene/FrameSources.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QGraphicsDropShadowEffect>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTest>
#include <gtest/gtest.h>

#include <functional>

namespace {

using Color = HomePalette::Color;
using Scheme = HomePalette::Scheme;

// The palette's greys have equal red and blue channels (checked below), so the red component
// serves as the grey level.
double whiteLevel(const QColor& c) {
    return c.redF();
}

// Each grey must be within 0.003 of its level in each scheme; for example, the page background is
// 0.98 in light and 0.09 in dark. Alpha and channel equality are checked only on the light colour.
TEST(HomePaletteTest, GreysTakeTheirLevelForEachScheme) {
    struct Row {
        Color color;
        double light;
        double dark;
    };
    const Row rows[] = {
        {Color::pageBackground, 0.98, 0.09}, {Color::cardFill, 1.0, 0.15},
        {Color::onInk, 1.0, 0.06},           {Color::softFill, 0.93, 0.2},
        {Color::mutedFill, 0.92, 0.2},       {Color::panelFill, 0.94, 0.18},
    };
    for (const Row& row : rows) {
        const QColor light = HomePalette::color(row.color, Scheme::light);
        const QColor dark = HomePalette::color(row.color, Scheme::dark);
        EXPECT_NEAR(whiteLevel(light), row.light, 0.003) << int(row.color);
        EXPECT_NEAR(whiteLevel(dark), row.dark, 0.003) << int(row.color);
        EXPECT_EQ(light.alphaF(), 1.0f);
        EXPECT_EQ(light.red(), light.blue());
    }
    // Text and ink are the label colour: black or white at 0.85.
    for (const Color c : {Color::text, Color::ink}) {
        EXPECT_EQ(HomePalette::color(c, Scheme::light), QColor::fromRgbF(0, 0, 0, 0.85f));
        EXPECT_EQ(HomePalette::color(c, Scheme::dark), QColor::fromRgbF(1, 1, 1, 0.85f));
    }
    // The dark secondary colour is half transparent, within 0.01.
    EXPECT_NEAR(HomePalette::secondary(Scheme::dark).alphaF(), 0.5, 0.01);
}

// force gives a subtree its own scheme, and its descendants inherit it. When the root palette
// changes later, unforced widgets such as detail follow the root, while the forced row keeps dark.
TEST(HomePaletteTest, ASubtreeForcedDarkStaysDarkInsideALightWindow) {
    QWidget root;
    root.setPalette(HomePalette::palette(Scheme::light));
    auto* sidebar = new QWidget(&root);
    auto* row = new QWidget(sidebar);
    auto* detail = new QWidget(&root);
    HomePalette::force(sidebar, Scheme::dark);

    EXPECT_EQ(HomePalette::scheme(&root), Scheme::light);
    EXPECT_EQ(HomePalette::scheme(detail), Scheme::light);
    EXPECT_EQ(HomePalette::scheme(row), Scheme::dark);
    EXPECT_EQ(HomePalette::color(Color::pageBackground, row),
              HomePalette::color(Color::pageBackground, Scheme::dark));

    // A new root palette (the appearance switched) leaves the forced subtree alone.
    root.setPalette(HomePalette::palette(Scheme::dark));
    EXPECT_EQ(HomePalette::scheme(detail), Scheme::dark);
    root.setPalette(HomePalette::palette(Scheme::light));
    EXPECT_EQ(HomePalette::scheme(row), Scheme::dark);
}

// The three family names must be installed, and the styles have fixed sizes: system(17) gives 17
// pixels, title 22, caption2 10, and headline is bold.
TEST(HomeFontTest, NamedFontsComeFromTheInstalledFamilies) {
    for (const QString& family :
         {HomeFont::roundedFamily(), HomeFont::brandFamily(), HomeFont::emojiFamily()}) {
        EXPECT_TRUE(QFontDatabase::hasFamily(family)) << family.toStdString();
    }
    // Qt may add the foundry: "Nimbus Sans [urw]".
    EXPECT_TRUE(QFontInfo(HomeFont::rounded(33, QFont::Bold))
                    .family()
                    .startsWith(HomeFont::roundedFamily()));
    const QFontInfo brand(HomeFont::brand(25));
    EXPECT_TRUE(brand.family().startsWith(HomeFont::brandFamily()));
    EXPECT_TRUE(brand.bold());
    EXPECT_EQ(HomeFont::system(17).pixelSize(), 17);
    EXPECT_EQ(HomeFont::style(HomeFont::Style::title).pixelSize(), 22);
    EXPECT_EQ(HomeFont::style(HomeFont::Style::headline).weight(), QFont::Bold);
    EXPECT_EQ(HomeFont::style(HomeFont::Style::caption2).pixelSize(), 10);
}

// Disabled wins over pressed: a disabled button is 0.6 whether down or not. Enabled is 1.0 when up
// and 0.75 when pressed.
TEST(PawButtonTest, OpacityFollowsEnabledBeforePressed) {
    struct Row {
        bool enabled;
        bool down;
        double opacity;
    };
    for (const Row& row : {Row{true, false, 1.0}, Row{true, true, 0.75}, Row{false, false, 0.6},
                           Row{false, true, 0.6}}) {
        PawButton button(QStringLiteral("Buy"));
        button.setEnabled(row.enabled);
        button.setDown(row.down);
        EXPECT_DOUBLE_EQ(button.opacity(), row.opacity) << row.enabled << row.down;
    }
}

// Both kinds of button share a size hint and a font, so they differ only in colour. The pixel 4
// from the left at mid-height lies inside the shape in both.
TEST(PawButtonTest, SoftAndFilledDifferOnlyInColours) {
    QWidget root;
    root.setPalette(HomePalette::palette(Scheme::light));
    auto* filled = new PawButton(QStringLiteral("Serve a meal"), false, &root);
    auto* soft = new PawButton(QStringLiteral("Serve a meal"), true, &root);
    EXPECT_EQ(filled->sizeHint(), soft->sizeHint());
    EXPECT_EQ(filled->font(), soft->font());
    filled->resize(filled->sizeHint());
    soft->resize(soft->sizeHint());
    const QImage a = filled->grab().toImage();
    const QImage b = soft->grab().toImage();
    const QPoint middleLeft(4, a.height() / 2);
    // Filled: the ink colour; soft: the soft fill, much lighter in the light scheme.
    EXPECT_LT(qGray(a.pixel(middleLeft)), 80);
    EXPECT_GT(qGray(b.pixel(middleLeft)), 180);
    // The corner lies outside the rounded shape and is not a hit.
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(0.5, 0.5), QPointF(0.5, 0.5),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    // A press at (0.5, 0.5) falls outside the rounded corner, so the button must not go down.
    QApplication::sendEvent(filled, &press);
    EXPECT_FALSE(filled->isDown());
}

// Raw values are the page titles, in allCases order. fromRawValue matches exactly: a change of
// case, a trailing space, an empty string or another string gives no page. The sidebar holds four
// pages, and only shop, inventory, memories and studio have a title bar.
TEST(HomePageTest, RawValuesAreTheTitlesAndMatchExactly) {
    const QStringList titles{"Home",        "Pantry",   "Shop",         "My things",
                             "Adopt a pet", "Memories", "Puppy studio", "Settings"};
    ASSERT_EQ(HomePage::allCases().size(), titles.size());
    for (int i = 0; i < titles.size(); ++i) {
        EXPECT_EQ(HomePage::allCases()[i].rawValue(), titles[i]);
        EXPECT_EQ(HomePage::fromRawValue(titles[i]), HomePage::allCases()[i]);
    }
    EXPECT_EQ(HomePage::fromRawValue("My things"), HomePage(HomePage::inventory));
    for (const char* other : {"my things", "My things ", "", "Home page"}) {
        EXPECT_FALSE(HomePage::fromRawValue(other).has_value()) << other;
    }
    EXPECT_EQ(HomePage::sidebarPages(), (QList<HomePage>{HomePage::pet, HomePage::kitchen,
                                                         HomePage::adopt, HomePage::settings}));
    for (const HomePage page : HomePage::allCases()) {
        const bool titled = page == HomePage::shop || page == HomePage::inventory ||
                            page == HomePage::memories || page == HomePage::studio;
        EXPECT_EQ(page.hasTitleBar(), titled) << page.rawValue().toStdString();
    }
}

TEST(FittedPictureTest, FitKeepsInsideAndFillCoversTheFrame) {
    const QRectF frame(10, 20, 400, 100);
    // fit scales by the smaller ratio: min(400/200, 100/200) = 0.5 gives 100 x 100, centred at x =
    // 10 + (400 - 100) / 2 = 160.
    const QRectF fitted = FittedPicture::fit(QSizeF(200, 200), frame);
    EXPECT_EQ(fitted, QRectF(160, 20, 100, 100));
    const QRectF scaled = FittedPicture::fit(QSizeF(200, 200), frame, 1.15);
    EXPECT_NEAR(scaled.height(), 115, 1e-9);
    EXPECT_EQ(scaled.center(), frame.center());
    // A 2360 x 1700 room in a wide or a tall space covers it, never leaving bands.
    for (const QSizeF space : {QSizeF(1180, 400), QSizeF(300, 850), QSizeF(1100, 760)}) {
        const QRectF area(QPointF(0, 0), space);
        // fill scales by the larger ratio. For a 1180 x 400 space, max(1180/2360, 400/1700) = 0.5
        // gives 1180 x 850, which covers the space with its centre kept.
        const QRectF filled = FittedPicture::fill(QSizeF(2360, 1700), area);
        EXPECT_TRUE(filled.contains(area)) << space.width() << "x" << space.height();
        EXPECT_NEAR(filled.width() / filled.height(), 2360.0 / 1700.0, 1e-9);
        EXPECT_EQ(filled.center(), area.center());
    }
}

// The resource folder must be set before any picture is loaded. The tabby maps to the kitten
// avatar and the beagle to the puppy avatar. An avatar with no breed has no picture but keeps its
// 46 x 46 size and accessible name.
TEST(SmallPicturesTest, DrawnPicturesComeFromTheResourceFolder) {
    FrameSources::setResourceFolder(QStringLiteral(TOVRIN_TEST_RESOURCE_DIR));
    EXPECT_FALSE(FreshWaterPicture::picture().isNull());
    ProductPicture kibble(*ShopItem::item(QStringLiteral("kibble")));
    EXPECT_TRUE(kibble.hasPicture());
    CompanionAvatar kitten(QStringLiteral("tabby"));
    EXPECT_TRUE(kitten.hasPicture());
    EXPECT_EQ(CompanionAvatar::picturePath(QStringLiteral("tabby")), "Rooms/kitten-avatar.png");
    EXPECT_EQ(CompanionAvatar::picturePath(QStringLiteral("beagle")), "Rooms/puppy-avatar.png");
    CompanionAvatar none;
    EXPECT_FALSE(none.hasPicture());
    EXPECT_EQ(none.size(), QSize(46, 46));
    EXPECT_EQ(none.accessibleName(), "Selected pet portrait");
}

TEST(SmallPicturesTest, FloorShadowScalesWithTheSmallerSide) {
    struct Row {
        QSizeF space;
        double unit;
    };
    // The unit is 1 for both wide spaces and 0.5 for 380 x 720. That space gives a 75 x 7 oval
    // centred at (190 - 3, 360 + 63) = (187, 423).
    for (const Row& row : {Row{{760, 360}, 1.0}, Row{{1520, 360}, 1.0}, Row{{380, 720}, 0.5}}) {
        const QRectF oval = PuppyFloorShadow::ellipse(row.space);
        EXPECT_NEAR(oval.width(), 150 * row.unit, 1e-9);
        EXPECT_NEAR(oval.height(), 14 * row.unit, 1e-9);
        EXPECT_NEAR(oval.center().x(), row.space.width() / 2 - 6 * row.unit, 1e-9);
        EXPECT_NEAR(oval.center().y(), row.space.height() / 2 + 126 * row.unit, 1e-9);
    }
}

// Only the eyebrow is upper-cased. The title is plain text, so its markup shows literally, and the
// eyebrow's letter spacing is about 1.7.
TEST(SectionHeaderTest, EyebrowIsUpperCasedAndTextsAreVerbatim) {
    std::unique_ptr<QWidget> header(sectionHeader(QStringLiteral("The friends we keep"),
                                                  QStringLiteral("<b>Every</b> chapter"),
                                                  QStringLiteral("Some & all")));
    EXPECT_EQ(header->findChild<QLabel*>("eyebrow")->text(), "THE FRIENDS WE KEEP");
    auto* title = header->findChild<QLabel*>("title");
    EXPECT_EQ(title->text(), "<b>Every</b> chapter");
    EXPECT_EQ(title->textFormat(), Qt::PlainText);
    EXPECT_NEAR(header->findChild<QLabel*>("eyebrow")->font().letterSpacing(), 1.7, 0.02);
}

} // namespace

// The stock panel is grabbed once per text and the cached panel three times. Every cached grab
// must equal the stock picture, and shadowsMade must grow by exactly one per text, so repeat
// paints reuse the shadow.
TEST(CachedShadowEffectTest, DrawsTheStockShadowOnceUntilTheWidgetChanges) {
    // Two white panels, a label on each: one with the stock shadow, one with
    // the cached one.
    struct Panel {
        // back is the parent of label, so the label is deleted with the panel. Each label owns the
        // effect set on it.
        QWidget back;
        QLabel* label = new QLabel(QStringLiteral("Good morning"), &back);
        explicit Panel(QGraphicsEffect* effect) {
            back.resize(220, 80);
            back.setAutoFillBackground(true);
            back.setPalette(QPalette(Qt::white));
            label->setGeometry(30, 20, 160, 40);
            label->setFont(HomeFont::rounded(24, QFont::DemiBold));
            label->setGraphicsEffect(effect);
        }
    };
    const QColor colour = QColor::fromRgbF(0, 0, 0, 0.45f);
    auto* stock = new QGraphicsDropShadowEffect();
    stock->setColor(colour);
    stock->setBlurRadius(24);
    stock->setOffset(0, 2);
    auto* cached = new CachedShadowEffect(colour, 24, QPointF(0, 2));
    Panel plain(stock);
    Panel fast(cached);
    for (const QString& text : {QStringLiteral("Good morning"), QStringLiteral("Good night")}) {
        plain.label->setText(text);
        fast.label->setText(text);
        // The count is read before any grab, so it does not yet include the shadow for the new
        // text.
        const int before = cached->shadowsMade();
        const QImage expected = plain.back.grab().toImage();
        for (int i = 0; i < 3; ++i) {
            const QImage shot = fast.back.grab().toImage();
            EXPECT_EQ(shot, expected) << qPrintable(text);
        }
        EXPECT_EQ(cached->shadowsMade(), before + 1) << qPrintable(text);
    }
    // A new blur radius must make a new shadow that still matches the stock one.
    cached->setBlurRadius(8);
    stock->setBlurRadius(8);
    EXPECT_EQ(fast.back.grab().toImage(), plain.back.grab().toImage());
}

TEST(CardBackgroundTest, IsDrawnOnceAndAnewWhenWhatItShowsChanges) {
    // A host whose blurred background the card shows, in one flat colour.
    QWidget host;
    host.resize(200, 160);
    QColor behind = Qt::red;
    MaterialBackdrop* backdrop =
        MaterialBackdrop::install(&host, [&](QPainter& p) { p.fillRect(host.rect(), behind); });
    HomePalette::force(&host, Scheme::light);
    auto* card = new CardBackground(HomeFill(Color::cardFill, 0.2), &host);
    card->setGeometry(20, 20, 160, 120);
    // The pixel (100, 80) stays inside the card through every step: the card first covers 20-180
    // by 20-140, then 20-170 after the resize, then 30-180 after the move.
    const auto middle = [&] { return host.grab().toImage().pixelColor(100, 80); };

    const QColor first = middle();
    EXPECT_GT(first.red(), first.blue()); // the red shows through
    // Neither a second grab nor an explicit update redraws, so drawCount stays at 1.
    middle();
    card->update();
    middle();
    EXPECT_EQ(card->drawCount(), 1);

    struct Step {
        const char* change;
        std::function<void()> apply;
        bool recoloured; // the middle shows another colour after it
    };
    // Each step must cause exactly one new draw. The background, fill and scheme steps must also
    // change the middle colour. The background step sets blue and then invalidates the backdrop,
    // in that order.
    const Step steps[] = {
        {"background", [&] { behind = Qt::blue, backdrop->invalidate(); }, true},
        {"fill", [&] { card->setFill(HomeFill(Qt::green, 0.5)); }, true},
        {"scheme", [&] { HomePalette::force(&host, Scheme::dark); }, true},
        {"size", [&] { card->resize(150, 120); }, false},
        {"place", [&] { card->move(30, 20); }, false},
    };
    QColor before = first;
    int draws = 1;
    for (const Step& step : steps) {
        step.apply();
        const QColor now = middle();
        EXPECT_EQ(card->drawCount(), ++draws) << step.change;
        if (step.recoloured) {
            EXPECT_NE(now, before) << step.change; // never the stale picture
        }
        before = now;
    }
    // After all the steps, the blue background still shows through in place of the first red.
    EXPECT_GT(before.blue(), before.red());
}
