// The studio pictures' checks: each drawn picture passes, and each doctored copy that
// breaks a rule its player relies on fails, naming the rule.
#include "StudioCheck.h"
#include "IdleSheets.h"
#include "PetStyle.h"
#include "PortraitLayers.h"
#include "RestStills.h"
#include "WalkArt.h"
#include "WalkFlows.h"

#include <QPainter>
#include <gtest/gtest.h>

#include <functional>

namespace {

// Maps a point given with y up (0 at the box's bottom, 1 at its top) to a pixel inside `box`,
// flipping y and rounding; for example (0.5, 0.4) in a box at left 100, top 50, 200 by 300 gives
// (200, 50 + 0.6 * 300) = (200, 230).
QPoint bodyPixel(QPointF uv, const QRect& box) {
    return QPointF(box.left() + uv.x() * box.width(), box.top() + (1 - uv.y()) * box.height())
        .toPoint();
}

// The function-local static is built on the first call and then shared by every case below, so
// doctored pictures must always be made from copies of it.
const QImage& layers() {
    static const QImage pic = PortraitLayers::picture();
    return pic;
}

} // namespace

TEST(StudioCheck, PortraitLayers) {
    // The undrawn picture must pass with no messages at all, so each failure below can be put down
    // to its doctoring alone.
    EXPECT_EQ(StudioCheck::checkLayers(layers(), nullptr), QStringList());

    // Doctored copies: each must fail with a message holding `rule`.
    struct Case {
        const char* rule;
        // Draws onto a copy of the picture, given the body's visible box in pixels so that points
        // in body units can be placed with bodyPixel.
        std::function<void(QPainter&, const QRect& body)> doctor;
    };
    const Case cases[] = {
        {"outside its lid",
         [](QPainter& p, const QRect& body) {
             // A dark smudge joined to the left eye, running out of its ellipse.
             const QPoint eye = bodyPixel(PortraitLayers::kEyes[0], body);
             // The strip starts at the eye's centre and runs 70 pixels right, so it stays joined
             // to the eye while leaving its ellipse.
             p.fillRect(QRect(eye, QSize(70, 8)), QColor(30, 20, 15));
         }},
        {"not plain coat",
         [](QPainter& p, const QRect& body) {
             // Because y is up, the offset of 0.077 puts this point above the second eye; the 6 by
             // 6 square is centred on it and painted in a dark brown.
             const QPoint fur = bodyPixel(PortraitLayers::kEyes[1] + QPointF(0, 0.077), body);
             p.fillRect(QRect(fur - QPoint(3, 3), QSize(6, 6)), QColor(89, 61, 26));
         }},
        {"differs from the fur round the eye",
         [](QPainter& p, const QRect& body) {
             // The row the lid is filled from, a shade lighter than the fur round the eye
             // (still plain coat).
             const QPointF eye = PortraitLayers::kEyes[1];
             const QPointF r = PortraitLayers::kEyeRadius;
             // The band spans the eye's full width at kFurAbove eye radii above its centre, and
             // grows 3 pixels up and down from that row.
             const QPoint from =
                 bodyPixel(eye + QPointF(-r.x(), PortraitLayers::kFurAbove * r.y()), body);
             const QPoint to =
                 bodyPixel(eye + QPointF(r.x(), PortraitLayers::kFurAbove * r.y()), body);
             // A coat colour lightened to 108 percent still counts as plain coat, so only the
             // comparison with the fur round the eye can catch it.
             p.fillRect(QRect(from - QPoint(0, 3), to + QPoint(0, 3)),
                        PetStyle::golden().coat.lighter(108));
         }},
        {"no open eye",
         [](QPainter& p, const QRect& body) {
             const QPoint eye = bodyPixel(PortraitLayers::kEyes[1], body);
             // With no pen only the fill is drawn, so a disc of radius 40 in a coat-like orange
             // covers the second eye completely.
             p.setPen(Qt::NoPen);
             p.setBrush(QColor(235, 161, 69));
             p.drawEllipse(eye, 40, 40);
         }},
        {"face",
         [](QPainter& p, const QRect& body) {
             // A 5 by 5 black square placed at (0.5, 0.4) in body units.
             p.fillRect(QRect(bodyPixel({0.5, 0.4}, body), QSize(5, 5)), Qt::black);
         }},
        {"tail's base",
         [](QPainter& p, const QRect& body) {
             // In Clear mode fillRect makes every covered pixel transparent whatever brush it is
             // given, so this cuts a 4 by 4 hole at the tail's base.
             p.setCompositionMode(QPainter::CompositionMode_Clear);
             p.fillRect(QRect(bodyPixel(PortraitLayers::kTailBase, body), QSize(4, 4)),
                        Qt::transparent);
         }},
        {"700 at least",
         [](QPainter& p, const QRect& body) {
             p.setCompositionMode(QPainter::CompositionMode_Clear);
             // Clears the body box from its top down, leaving only its lowest 690 rows, which is
             // under the 700 that the rule asks for.
             p.fillRect(QRect(body.left(), body.top(), body.width(), body.height() - 690),
                        Qt::transparent);
         }},
    };
    // The body's box as the check finds it: the left half's visible box.
    QRect body;
    {
        // The check finds the body in the picture's left half, so the box is measured on that half
        // only.
        const QImage half = layers().copy(0, 0, layers().width() / 2, layers().height());
        // The bounds start past the opposite edges so that the first visible pixel sets all four;
        // alpha above 20 leaves faint antialiased fringes out.
        int l = half.width(), r = -1, t = half.height(), b = -1;
        for (int y = 0; y < half.height(); ++y) {
            for (int x = 0; x < half.width(); ++x) {
                if (qAlpha(half.pixel(x, y)) > 20) {
                    l = std::min(l, x);
                    r = std::max(r, x);
                    t = std::min(t, y);
                    b = std::max(b, y);
                }
            }
        }
        // A QRect built from two corners includes both of them, so its width is r - l + 1.
        body = QRect(QPoint(l, t), QPoint(r, b));
    }
    for (const Case& c : cases) {
        // Each case starts from a fresh copy, so doctorings never pile up from one case to the
        // next.
        QImage doctored = layers().copy();
        QPainter p(&doctored);
        c.doctor(p, body);
        // The painter is ended before the check so the drawing is complete in the image it reads.
        p.end();
        const QStringList fails = StudioCheck::checkLayers(doctored, nullptr);
        // The rule only has to appear somewhere in the joined messages; when it doesn't, every
        // message is printed for diagnosis.
        EXPECT_TRUE(fails.join('\n').contains(c.rule))
            << c.rule << ": " << fails.join('\n').toStdString();
    }
}

namespace {

// The sheet (four columns of `side`-pixel cells) with one cell's picture moved by (dx, dy)
// pixels.
QImage moved(const QImage& sheet, int cell, int dx, int dy, int side = 256) {
    QImage out = sheet.copy();
    // Cell n lies in column n % 4 and row n / 4; with side 256, cell 9 starts at (256, 512).
    const QRect r((cell % 4) * side, (cell / 4) * side, side, side);
    const QImage picture = sheet.copy(r);
    QPainter p(&out);
    // In Source mode the transparent fill really empties the cell; over the default blending, a
    // transparent fill would leave it unchanged.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.fillRect(r, Qt::transparent);
    // The clip keeps the shifted picture inside its own cell, so whatever is pushed past the
    // cell's edge is lost, not spilled into a neighbour.
    p.setClipRect(r);
    p.drawImage(r.topLeft() + QPoint(dx, dy), picture);
    return out;
}

// The sheet with cell `to` showing cell `from` of `source`.
QImage replaced(const QImage& sheet, int to, const QImage& source, int from, int side = 256) {
    QImage out = sheet.copy();
    QPainter p(&out);
    // Source mode copies the other cell's pixels outright, transparency included, instead of
    // blending them over the old picture.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.drawImage(QPoint((to % 4) * side, (to / 4) * side),
                source.copy((from % 4) * side, (from / 4) * side, side, side));
    return out;
}

void expectFailure(const QStringList& fails, const char* rule) {
    EXPECT_TRUE(fails.join('\n').contains(rule)) << rule << ": " << fails.join('\n').toStdString();
}

} // namespace

TEST(StudioCheck, RestStills) {
    const QImage master = RestStills::master();
    const QImage blink = RestStills::blink();
    EXPECT_EQ(StudioCheck::checkRest(master, blink, nullptr), QStringList());

    // A speck of the master's eye left outside the lid where the shader reads the blink.
    QImage specked = blink.copy();
    // A point offset by (0, -8) from the first closed eye in the stills' own units, turned into a
    // pixel by pixelOf.
    const QPointF shut = RestStills::pixelOf(RestStills::kClosedEyes[0] + QPointF(0, -8));
    specked.setPixel(shut.toPoint(), qRgba(20, 12, 10, 255));
    expectFailure(StudioCheck::checkRest(master, specked, nullptr), "outside the lid");
    // A blink picture with open eyes.
    expectFailure(StudioCheck::checkRest(master, master, nullptr), "no shut lid");
    // Fur joining the tail to the haunch outside the root's ellipse.
    QImage joined = master.copy();
    {
        QPainter p(&joined);
        // The rectangle runs between two points given in the stills' units and is filled with the
        // coat colour.
        p.fillRect(QRectF(RestStills::pixelOf({235, 110}), RestStills::pixelOf({262, 104})),
                   QColor(235, 161, 69));
    }
    expectFailure(StudioCheck::checkRest(joined, blink, nullptr), "belong to the body");
    // Paws off the ground line.
    QImage raised(master.size(), master.format());
    raised.fill(Qt::transparent);
    // The temporary painter draws the master 4 rows higher into a blank picture and ends at the
    // close of the statement; the top 4 rows are lost.
    QPainter(&raised).drawImage(0, -4, master);
    expectFailure(StudioCheck::checkRest(raised, blink, nullptr), "paws stand on row");
}

TEST(StudioCheck, IdleSheets) {
    const QImage seated = IdleSheets::seated();
    // The tailless sheet is passed with the full sheet so the check can compare the two frame by
    // frame.
    const QImage tailless = IdleSheets::seated(false);
    const QImage rest = IdleSheets::rest();
    const QImage scratch = IdleSheets::scratch();
    const QImage stretch = IdleSheets::stretch();
    const QImage greeting = IdleSheets::greeting();
    EXPECT_EQ(StudioCheck::checkSeated(seated, tailless, nullptr), QStringList());
    EXPECT_EQ(StudioCheck::checkRestSheet(rest, nullptr), QStringList());
    EXPECT_EQ(StudioCheck::checkScratch(scratch, rest, nullptr), QStringList());
    EXPECT_EQ(StudioCheck::checkStretch(stretch, rest, nullptr), QStringList());
    EXPECT_EQ(StudioCheck::checkGreeting(greeting, nullptr), QStringList());

    struct Case {
        const char* rule;
        std::function<QStringList()> check;
    };
    // Each case builds one doctored sheet and expects a message holding its rule; the lambdas
    // capture the undoctored sheets by reference.
    const Case cases[] = {
        {"paws are centred",
         [&] { return StudioCheck::checkSeated(moved(seated, 9, 5, 0), tailless, nullptr); }},
        {"box is centred",
         [&] { return StudioCheck::checkSeated(moved(seated, 0, 5, 0), tailless, nullptr); }},
        {"stands on row",
         [&] { return StudioCheck::checkSeated(moved(seated, 9, 0, -3), tailless, nullptr); }},
        {"loop seam",
         [&] {
             // Cell 23 showing cell 6 breaks the loop's join back to frame 0.
             return StudioCheck::checkSeated(replaced(seated, 23, seated, 6), tailless, nullptr);
         }},
        // The tail painted out of one frame, and a tail held still in every frame.
        {"frame 7 shows",
         [&] {
             // Frame 7 of the full sheet is swapped for its tailless version, so that frame no
             // longer differs from the tailless sheet.
             return StudioCheck::checkSeated(replaced(seated, 7, tailless, 7), tailless, nullptr);
         }},
        {"hardly wags",
         [&] {
             QImage still = seated;
             QImage stillBare = tailless;
             // Cells 1 to 23 all become copies of cell 0 in both sheets, so the tail never moves
             // while every frame still shows it.
             for (int i = 1; i < 24; ++i) {
                 still = replaced(still, i, seated, 0);
                 stillBare = replaced(stillBare, i, tailless, 0);
             }
             return StudioCheck::checkSeated(still, stillBare, nullptr);
         }},
        {"paw offset", [&] { return StudioCheck::checkRestSheet(moved(rest, 5, 3, 0), nullptr); }},
        {"hand-over 6 -> 16",
         [&] { return StudioCheck::checkRestSheet(replaced(rest, 6, rest, 3), nullptr); }},
        {"away from the eyes",
         [&] { return StudioCheck::checkRestSheet(replaced(rest, 18, rest, 3), nullptr); }},
        {"not rest frame 3",
         [&] { return StudioCheck::checkScratch(replaced(scratch, 0, rest, 10), rest, nullptr); }},
        {"lowest row",
         [&] { return StudioCheck::checkStretch(moved(stretch, 4, 0, -3), rest, nullptr); }},
        {"not rest frame 0",
         [&] { return StudioCheck::checkStretch(moved(stretch, 19, 6, 0), rest, nullptr); }},
        {"off the body's axis",
         [&] { return StudioCheck::checkGreeting(moved(greeting, 5, 3, 0), nullptr); }},
        {"frame 23 is not frame 0",
         [&] { return StudioCheck::checkGreeting(replaced(greeting, 23, greeting, 1), nullptr); }},
        {"within 3 pixels",
         [&] { return StudioCheck::checkSeated(moved(seated, 2, 0, -100), tailless, nullptr); }},
    };
    for (const Case& c : cases) {
        expectFailure(c.check(), c.rule);
    }
}

TEST(StudioCheck, WalkParts) {
    const QImage parts = WalkArt::parts();
    EXPECT_EQ(StudioCheck::checkWalkParts(parts, nullptr), QStringList());

    const auto& layout = WalkArt::layout();
    // The part's layout box, indexed by its enum value and rounded outward to whole pixels.
    auto box = [&](WalkArt::Part part) { return layout[size_t(part)].box.toAlignedRect(); };
    const QColor coat(235, 161, 69);
    struct Case {
        const char* rule;
        std::function<void(QPainter&)> doctor;
    };
    const Case cases[] = {
        {"8 expected",
         [&](QPainter& p) {
             p.setCompositionMode(QPainter::CompositionMode_Clear);
             // Clearing 2 pixels past the box also removes the spare paw's antialiased rim,
             // leaving no speck of it.
             p.fillRect(box(WalkArt::SparePaw).adjusted(-2, -2, 2, 2), Qt::transparent);
         }},
        // 4,200 pixels: too large to be dropped as a speck, too small to be a part.
        // The head's forehead cut back, as a helmet-like dome would leave it.
        {"far ear show past the head",
         [&](QPainter& p) {
             const QRect head = box(WalkArt::Head);
             p.setCompositionMode(QPainter::CompositionMode_Clear);
             p.setPen(Qt::NoPen);
             p.setBrush(Qt::transparent);
             // A disc centred on the head box's top-left corner, with radii a third of the head's
             // size, is erased from the forehead.
             p.drawEllipse(head.topLeft(), head.width() / 3, head.height() / 3);
         }},
        {"neither a part nor a speck",
         [&](QPainter& p) { p.fillRect(QRect(1000, 600, 60, 70), coat); }},
        {"less than 3 pixels apart",
         [&](QPainter& p) {
             const QRect leg = box(WalkArt::Leg);
             // right() is the leg's last column, so starting at right() + 2 leaves a single empty
             // column between the leg and the square.
             p.fillRect(QRect(leg.right() + 2, leg.top(), 80, 80), coat);
         }},
        {"knee square is not solid",
         [&](QPainter& p) {
             p.setCompositionMode(QPainter::CompositionMode_Clear);
             const QRect leg = box(WalkArt::Leg);
             // A 4 by 4 hole at the leg box's centre.
             p.fillRect(QRect(leg.center(), QSize(4, 4)), Qt::transparent);
         }},
        {"tail's anchor",
         [&](QPainter& p) {
             p.setCompositionMode(QPainter::CompositionMode_Clear);
             const QRect tail = box(WalkArt::Tail);
             // The anchor is turned into pixels as in bodyPixel, with y flipped, but truncated
             // rather than rounded.
             const QPoint anchor(tail.left() + int(WalkArt::kTailAnchor.x() * tail.width()),
                                 tail.top() + int((1 - WalkArt::kTailAnchor.y()) * tail.height()));
             // A 5 by 5 hole centred on the tail's anchor.
             p.fillRect(QRect(anchor - QPoint(2, 2), QSize(5, 5)), Qt::transparent);
         }},
    };
    for (const Case& c : cases) {
        QImage doctored = parts.copy();
        QPainter p(&doctored);
        c.doctor(p);
        p.end();
        expectFailure(StudioCheck::checkWalkParts(doctored, nullptr), c.rule);
    }
}

TEST(StudioCheck, WalkAndItsFlows) {
    const QImage walk = WalkArt::walk();
    // Walk cells are kCell pixels wide, so every moved and replaced call below passes kCell
    // instead of the default 256.
    constexpr int cell = WalkArt::kCell;
    EXPECT_EQ(StudioCheck::checkWalk(walk, nullptr), QStringList());
    expectFailure(StudioCheck::checkWalk(moved(walk, 5, 0, -3, cell), nullptr), "stands on row");
    // Shifting cell 7 by 12 pixels breaks its join to frame 0.
    expectFailure(StudioCheck::checkWalk(moved(walk, 7, 12, 0, cell), nullptr), "loop seam 7 -> 0");

    QString error;
    // The flag chooses between the two directions; on failure the picture is null and the error
    // text is shown by the assertions below.
    const QImage forward = WalkFlows::bake(walk, true, &error);
    const QImage backward = WalkFlows::bake(walk, false, &error);
    ASSERT_FALSE(forward.isNull()) << error.toStdString();
    ASSERT_FALSE(backward.isNull()) << error.toStdString();
    EXPECT_EQ(StudioCheck::checkFlows(forward, backward, walk, nullptr), QStringList());
    // The two directions swapped, or flows of another walk, are not this walk's flows.
    expectFailure(StudioCheck::checkFlows(backward, forward, walk, nullptr),
                  "not the walk sheet's flow");
    // Putting cell 6 in place of cell 2 changes the walk, so flows baked from the unchanged walk
    // no longer fit it.
    expectFailure(
        StudioCheck::checkFlows(forward, backward, replaced(walk, 2, walk, 6, cell), nullptr),
        "not the walk sheet's flow");
    // In a premultiplied format a colour can't exceed its alpha, so the flow is converted first so
    // that colour 128 can be kept with alpha 0.
    QImage holed = forward.convertToFormat(QImage::Format_ARGB32);
    holed.setPixel(10, 10, qRgba(128, 128, 128, 0));
    expectFailure(StudioCheck::checkFlows(holed, backward, walk, nullptr), "not opaque");
}
