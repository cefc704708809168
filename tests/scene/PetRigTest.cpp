/*
 * Checks the pet rig itself: which breed marks each drawn breed gets, its coat and accent colours,
 * and the cache that renders each shape texture once. It also covers when the golden and kitten
 * clip rigs show their clips instead of drawn parts, and the exact poses the drawn parts take for
 * each motion. Then it checks hit testing, where points are taken from pictures of the scene as
 * drawn. So the pet's own half-opaque pixels, give or take the tolerance, and the ball count,
 * while bowls, beds and labels do not.
 */
#include "SceneTestSupport.h"

#include "platform/stage/ShapeNode.h"
#include "scene/GoldenFoodRig.h"
#include "scene/GoldenReferenceRig.h"
#include "scene/KittenReactionRig.h"
#include "scene/SceneColor.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Counts direct children that are sprites; deeper descendants are not counted.
int spriteChildren(const stage::Node& node) {
    int count = 0;
    for (const auto& child : node.children()) {
        count += dynamic_cast<const stage::SpriteNode*>(child.get()) != nullptr;
    }
    return count;
}

// True if any direct sprite child has exactly this size, used to find a breed mark by its size.
bool hasSpriteOfSize(const stage::Node& node, QSizeF size) {
    for (const auto& child : node.children()) {
        auto sprite = std::dynamic_pointer_cast<stage::SpriteNode>(child);
        if (sprite && sprite->size() == size) {
            return true;
        }
    }
    return false;
}

// True if any direct child is a shape node, which marks pointed ears and whiskers.
bool hasShapeChild(const stage::Node& node) {
    for (const auto& child : node.children()) {
        if (dynamic_cast<const stage::ShapeNode*>(child.get())) {
            return true;
        }
    }
    return false;
}

// Poses with no look or care target, no blink, no care progress and no care phase.
void posePlain(PetRig& rig, PetMotion m, double t = 1.0) {
    rig.pose(m, std::nullopt, std::nullopt, t, 0, 0, 0, std::nullopt);
}

} // namespace

TEST(PetRig, BreedMarks) {
    struct Case {
        const char* breed;
        bool belly;
        bool pointedEars;
        bool blaze;
        bool mask;
        bool whiskers;
        bool tufts;
    };
    // Each row lists the marks a breed should show. Belly adds a second torso sprite, pointed ears
    // are shape children drawn behind the head, and the blaze, mask and tufts are head sprites of
    // fixed sizes.
    const Case cases[] = {
        {"labrador", false, false, false, false, false, false},
        {"british", false, true, false, false, true, false},
        {"beagle", true, false, true, false, false, false},
        {"corgi", true, true, true, false, false, false},
        {"shihtzu", true, false, true, false, false, true},
        {"persian", true, true, false, false, true, true},
        {"siamese", true, true, false, true, true, false},
        {"ragdoll", true, true, false, true, true, false},
        {"mainecoon", true, true, false, false, true, true},
    };
    for (const Case& c : cases) {
        PetRig rig(breedNamed(c.breed));
        EXPECT_EQ(spriteChildren(*rig.torso), c.belly ? 2 : 1) << c.breed;
        EXPECT_EQ(hasShapeChild(*rig.leftEar), c.pointedEars) << c.breed;
        EXPECT_EQ(rig.leftEar->zPosition(), c.pointedEars ? -1 : 2) << c.breed;
        EXPECT_EQ(hasSpriteOfSize(*rig.head, QSizeF(24, 72)), c.blaze) << c.breed;
        EXPECT_EQ(hasSpriteOfSize(*rig.head, QSizeF(72, 55)), c.mask) << c.breed;
        EXPECT_EQ(hasShapeChild(*rig.head), c.whiskers) << c.breed;
        EXPECT_EQ(hasSpriteOfSize(*rig.head, QSizeF(24, 28)), c.tufts) << c.breed;
        // The 6 x 15 head sprite appears only on the mainecoon.
        EXPECT_EQ(hasSpriteOfSize(*rig.head, QSizeF(6, 15)), QString(c.breed) == "mainecoon");
        EXPECT_FALSE(rig.golden || rig.kitten || rig.goldenFood) << c.breed;
    }
}

TEST(PetRig, Colours) {
    EXPECT_EQ(PetRig::coatColor("labrador"), SceneColor::rgb(0.36, 0.20, 0.13));
    EXPECT_EQ(PetRig::accentColor("labrador"),
              SceneColor::towardBlack(SceneColor::rgb(0.36, 0.20, 0.13), 0.18));
    // The siamese accent is the labrador's coat colour, and names without a coat of their own fall
    // back to the golden coat.
    EXPECT_EQ(PetRig::accentColor("siamese"), SceneColor::rgb(0.36, 0.20, 0.13));
    EXPECT_EQ(PetRig::coatColor("golden"), SceneColor::rgb(0.92, 0.63, 0.27));
    EXPECT_EQ(PetRig::coatColor("anything"), SceneColor::rgb(0.92, 0.63, 0.27));
}

TEST(PetRig, ShapeTexturesAreRenderedOncePerShape) {
    PetRig first(breedNamed("ragdoll"));
    // The first ragdoll has filled the cache, so a second one and the first bowl add only the
    // bowl's new shapes. A third bowl adds nothing.
    const int rendered = PetRig::shapeTexturesRendered();
    PetRig second(breedNamed("ragdoll"));
    CareBowl bowl(PetMotion::eat);
    CareBowl again(PetMotion::eat);
    const int afterBowl = PetRig::shapeTexturesRendered();
    CareBowl third(PetMotion::eat);
    EXPECT_EQ(PetRig::shapeTexturesRendered(), afterBowl);
    EXPECT_LE(afterBowl - rendered, 8); // the bowl's own shapes only
    // Both rigs share one cached shadow texture.
    EXPECT_EQ(second.shadow->texture(), first.shadow->texture());

    auto oval = PetRig::shapeSprite(QSizeF(20, 10), Qt::red, true);
    auto box = PetRig::shapeSprite(QSizeF(20, 10), Qt::red, false);
    EXPECT_NE(oval->texture(), box->texture());
    EXPECT_EQ(oval->size(), QSizeF(20, 10));
    // Shaded: lit at the upper left, darker at the lower right, clear corners.
    const QImage image = oval->texture()->image();
    // A shaded oval leaves its corner transparent and is brighter toward the upper left than the
    // lower right.
    EXPECT_EQ(qAlpha(image.pixel(0, 0)), 0);
    const QColor lit = image.pixelColor(image.width() / 3, image.height() / 3);
    const QColor shaded = image.pixelColor(image.width() * 2 / 3, image.height() * 2 / 3);
    EXPECT_GT(lit.greenF(), shaded.greenF());
}

TEST(PetRig, ClipRigs) {
    PetRig golden(breedNamed("golden"));
    ASSERT_TRUE(golden.golden && golden.goldenFood);
    EXPECT_FALSE(golden.kitten);
    EXPECT_TRUE(golden.goldenFood->isHidden());
    EXPECT_DOUBLE_EQ(golden.golden->xScale(), 0.92);
    EXPECT_EQ(golden.species, "Dog");

    PetRig kitten(breedNamed("tabby"));
    ASSERT_TRUE(kitten.kitten);
    EXPECT_FALSE(kitten.golden);
    // The kitten clip sprite has a fixed size and sits 42.5 points below the rig's origin.
    EXPECT_EQ(kitten.kitten->size(), QSizeF(255.71577847439917, 255.71577847439917));
    EXPECT_EQ(kitten.kitten->position(), QPointF(0, -42.51322884012539));
    for (PetMotion m : {PetMotion::idle, PetMotion::walk, PetMotion::eat, PetMotion::sleep}) {
        posePlain(kitten, m);
        for (const auto& child : kitten.children()) {
            // In every pose the kitten rig hides all its children except the clip sprite.
            EXPECT_EQ(child->isHidden(), child != kitten.kitten) << m.rawValue().toStdString();
        }
    }
}

TEST(PetRig, ThePuppyShowsItsClipsOrItsDrawnBody) {
    PetRig rig(breedNamed("golden"));
    struct Case {
        PetMotion motion;
        bool fed;
        bool clip;
    };
    // The golden plays clips when idle, asleep, loved or drinking. It draws its body for chase,
    // walk, bat and an unfed meal. With a consume care phase even eating and walking show clips,
    // and the food clip stays hidden in each case.
    for (const Case& c : {Case{PetMotion::idle, false, true}, Case{PetMotion::sleep, false, true},
                          Case{PetMotion::love, false, true}, Case{PetMotion::drink, false, true},
                          Case{PetMotion::chase, false, false}, Case{PetMotion::walk, false, false},
                          Case{PetMotion::bat, false, false}, Case{PetMotion::eat, false, false},
                          Case{PetMotion::eat, true, true}, Case{PetMotion::walk, true, true}}) {
        rig.pose(c.motion, std::nullopt, std::nullopt, 2.0, 0, 0, 1.0,
                 c.fed ? std::optional<CarePhase>(CarePhase::consume) : std::nullopt);
        EXPECT_EQ(rig.golden->isHidden(), !c.clip) << c.motion.rawValue().toStdString();
        EXPECT_EQ(rig.head->isHidden(), c.clip) << c.motion.rawValue().toStdString();
        EXPECT_TRUE(rig.goldenFood->isHidden());
    }
}

TEST(PetRig, PoseOfTheDrawnParts) {
    PetRig rig(breedNamed("beagle"));
    // At t = 1 the idle values are the phases 0.7 t for the pupils, 2.5 t for breathing and 3.3 t
    // for the tail; the fifth argument of 1 closes the eyes to 0.07.
    rig.pose(PetMotion::idle, std::nullopt, std::nullopt, 1.0, 1.0, 0, 0, std::nullopt);
    EXPECT_DOUBLE_EQ(rig.leftEye->yScale(), 0.07);
    EXPECT_DOUBLE_EQ(rig.leftPupil->position().x(), std::sin(0.7) * 1.5);
    EXPECT_DOUBLE_EQ(rig.torso->yScale(), 1 + 0.018 * std::sin(2.5));
    EXPECT_DOUBLE_EQ(rig.head->position().y(), 107 + 0.7 * std::sin(2.5));
    EXPECT_DOUBLE_EQ(rig.tail->zRotation(), 0.22 * std::sin(3.3));

    rig.pose(PetMotion::look, QPointF(400, -400), std::nullopt, 1.0, 0.5, 0, 0, std::nullopt);
    // Looking toward a far upper-right point moves the pupil to its limit (3, -2).
    EXPECT_EQ(rig.rightPupil->position(), QPointF(3, -2));
    EXPECT_DOUBLE_EQ(rig.rightEye->yScale(), 0.5);
    EXPECT_DOUBLE_EQ(rig.head->zRotation(), 0.09 * std::sin(1.4));

    // Leaning into a bowl on the right: the mouth sits on the target.
    const QPointF target(30, 40);
    rig.pose(PetMotion::drink, std::nullopt, target, 1.0, 0, 1.0, 0, std::nullopt);
    EXPECT_DOUBLE_EQ(rig.head->zRotation(), -0.06);
    EXPECT_DOUBLE_EQ(rig.torso->yScale(), 0.55);
    EXPECT_DOUBLE_EQ(rig.torso->position().y(), 34);
    // (0, -23) is the mouth in head coordinates; mapped into the rig it lands on the bowl target,
    // plus a lapping bob of 1.2 sin(12 t).
    const QPointF mouth = rig.head->localTransform().map(QPointF(0, -23));
    EXPECT_NEAR(mouth.x(), target.x(), 1e-9);
    EXPECT_NEAR(mouth.y(), target.y() + 1.2 * std::sin(12.0), 1e-9);
    EXPECT_FALSE(rig.tongue->isHidden());
    // Below full lean (1.0 vs 0.94) the tongue is hidden.
    rig.pose(PetMotion::drink, std::nullopt, target, 1.0, 0, 0.94, 0, std::nullopt);
    EXPECT_TRUE(rig.tongue->isHidden());

    rig.pose(PetMotion::eat, std::nullopt, QPointF(-30, 40), 1.0, 0, 0.96, 0, std::nullopt);
    // The eating lean tilts the head by 0.06 times the lean value. Chewing, 1 + 0.16 sin(13 t),
    // runs at 0.96 but stops at 0.95.
    EXPECT_DOUBLE_EQ(rig.head->zRotation(), 0.06 * 0.96);
    EXPECT_DOUBLE_EQ(rig.mouth->yScale(), 1 + 0.16 * std::sin(13.0));
    rig.pose(PetMotion::eat, std::nullopt, QPointF(-30, 40), 1.0, 0, 0.95, 0, std::nullopt);
    EXPECT_DOUBLE_EQ(rig.mouth->yScale(), 1);

    rig.pose(PetMotion::sleep, std::nullopt, std::nullopt, 1.0, 0, 0, 0, std::nullopt);
    EXPECT_DOUBLE_EQ(rig.leftEye->yScale(), 0.07);
    EXPECT_EQ(rig.head->position(), QPointF(9, 64 + 0.6 * std::sin(1.7)));
    EXPECT_DOUBLE_EQ(rig.head->zRotation(), -0.14);

    rig.pose(PetMotion::chase, std::nullopt, std::nullopt, 0.1, 0, 0, 0, std::nullopt);
    // At t = 0.1, sin(1.8) is the chase's phase 18 t. Only the left paw swings; the right stays at
    // 19.
    const double a = std::sin(1.8);
    EXPECT_DOUBLE_EQ(rig.leftPaw->zRotation(), 0.3 * a);
    EXPECT_DOUBLE_EQ(rig.leftPaw->position().y(), 19 + 9 * a);
    EXPECT_DOUBLE_EQ(rig.rightPaw->position().y(), 19);
    rig.pose(PetMotion::love, std::nullopt, std::nullopt, 0.1, 0, 0, 0, std::nullopt);
    // Loved: the tail wags at 0.6 sin(15 t), the mouth opens to 1.3 and the paws rest at 19.
    EXPECT_DOUBLE_EQ(rig.tail->zRotation(), 0.6 * std::sin(1.5));
    EXPECT_DOUBLE_EQ(rig.mouth->yScale(), 1.3);
    EXPECT_DOUBLE_EQ(rig.leftPaw->position().y(), 19);
}

TEST(PetRig, HitTest) {
    SceneHarness h("labrador");
    h.run(0.05);
    const double s = 0.94;
    // Rig coordinates are scaled by the default 0.94 and raised by ground 12. The head at 107 and
    // the body at 49 hit, while 90 points to the side or 170 up misses.
    EXPECT_TRUE(h.scene->petHit(QPointF(205, 12 + 107 * s))); // the head
    EXPECT_TRUE(h.scene->petHit(QPointF(205, 12 + 49 * s)));  // the body
    EXPECT_FALSE(h.scene->petHit(QPointF(205 + 90, 12 + 107 * s)));
    EXPECT_FALSE(h.scene->petHit(QPointF(205, 12 + 170 * s)));
}

namespace {

// A point well inside the pet: the middle of the longest half-opaque run of
// pixels across the middle of its picture.
QPointF bodyPoint(const QImage& pet) {
    // Converts the painted centre's y to an image row by counting from the picture's bottom.
    const int j = int(pet.height() - paintedBounds(pet).center().y());
    int bestStart = 0, bestLength = 0;
    for (int i = 0; i < pet.width();) {
        int end = i;
        while (end < pet.width() && atLeastHalfOpaque(pet, end, j)) {
            ++end;
        }
        if (end - i > bestLength) {
            bestStart = i;
            bestLength = end - i;
        }
        // Moves past the pixel that ended the run, or one column on when there was no run.
        i = end + 1;
    }
    return pixelCentre(pet, bestStart + bestLength / 2, j);
}

// The centre of the pet's leftmost half-opaque pixel.
QPointF leftmostPoint(const QImage& pet) {
    // Scans column by column, so the first half-opaque pixel found is in the leftmost column.
    for (int i = 0; i < pet.width(); ++i) {
        for (int j = 0; j < pet.height(); ++j) {
            if (atLeastHalfOpaque(pet, i, j)) {
                return pixelCentre(pet, i, j);
            }
        }
    }
    return QPointF();
}

// Where a sprite's top centre lies in the scene.
QPointF topCentreOf(const stage::SpriteNode& sprite, const stage::Node& scene) {
    const QRectF r = sprite.contentRect();
    // r.bottom() is the rect's larger y, which is taken as the top edge here.
    return sprite.convertPointTo(QPointF(r.center().x(), r.bottom()), scene);
}

} // namespace

// Which points count as on the pet: where its own pictures are at least half
// opaque, give or take the tolerance, and the toy. The points come from the
// pictures as drawn, so the table holds whatever the art looks like.
TEST(PetRig, HitTestCountsOnlyThePetsOwnOpaquePictures) {
    const double tolerance = LivingPetScene::petHitTolerance;
    struct Case {
        const char* what;
        const char* breed;
        // Stages the scene and gives the point.
        std::function<QPointF(SceneHarness&)> point;
        bool hit;
    };
    const auto waterBowlBesideThePet = [](SceneHarness& h) {
        h.scene->beginCare(PetMotion::drink);
        // A little further off than it stands, so a clear gap opens.
        stage::Node& bowl = *h.scene->careBowl;
        // Shifting the bowl 20 points further out opens a gap between it and the legs.
        bowl.setPosition(bowl.position() + QPointF(20, 0));
        return bowl.position();
    };
    const Case cases[] = {
        {"on the puppy's body", "golden",
         [](SceneHarness& h) { return bodyPoint(petPicture(*h.scene)); }, true},
        {"on the kitten's body", "tabby",
         [](SceneHarness& h) { return bodyPoint(petPicture(*h.scene)); }, true},
        {"just within the tolerance beside the puppy", "golden",
         [&](SceneHarness& h) {
             // Half a point inside the tolerance from the leftmost pixel still hits; a point and a
             // half beyond it misses.
             return leftmostPoint(petPicture(*h.scene)) - QPointF(tolerance - 0.5, 0);
         },
         true},
        {"just beyond the tolerance beside the puppy", "golden",
         [&](SceneHarness& h) {
             return leftmostPoint(petPicture(*h.scene)) - QPointF(tolerance + 1.5, 0);
         },
         false},
        {"100 points beside the puppy", "golden",
         [](SceneHarness& h) { return bodyPoint(petPicture(*h.scene)) - QPointF(100, 0); }, false},
        {"100 points beside the kitten", "tabby",
         [](SceneHarness& h) { return bodyPoint(petPicture(*h.scene)) - QPointF(100, 0); }, false},
        {"on the tail tip", "beagle",
         [](SceneHarness& h) {
             // The tail's first child is the sprite whose top centre is the tip.
             const auto& tail = static_cast<stage::SpriteNode&>(*h.scene->rig->tail->children()[0]);
             return topCentreOf(tail, *h.scene);
         },
         true},
        {"in the gap between the legs and the bowl", "beagle",
         [&](SceneHarness& h) {
             const QPointF bowlAt = waterBowlBesideThePet(h);
             const QImage pet = petPicture(*h.scene);
             const QImage bowl = pictureOf(*h.scene, *h.scene->careBowl);
             // The image row at the bowl's height, counted from the bottom.
             const int j = int(pet.height() - bowlAt.y());
             // The pet's last opaque pixel along the bowl's row, and the bowl's first.
             int legs = 0;
             for (int i = 0; i < pet.width(); ++i) {
                 // Keeps the last half-opaque column along the row, so legs ends at the pet's
                 // rightmost pixel there.
                 legs = atLeastHalfOpaque(pet, i, j) ? i : legs;
             }
             // The bowl's first half-opaque pixel to the right of the legs, searched in the bowl's
             // own picture.
             int rim = legs + 1;
             while (rim < bowl.width() && !atLeastHalfOpaque(bowl, rim, j)) {
                 ++rim;
             }
             // A gap wider than twice the tolerance plus one puts its midpoint more than the
             // tolerance from both the legs and the bowl.
             EXPECT_GT(rim - legs, 2 * tolerance + 1) << "no clear gap to test";
             return pixelCentre(pet, (legs + rim) / 2, j);
         },
         false},
        {"on the bowl", "beagle", waterBowlBesideThePet, false},
        {"on the ball", "golden",
         [](SceneHarness& h) {
             h.scene->beginBallPlay();
             // The ball is not part of the pet, but ballHit counts it, so the combined check below
             // expects a hit.
             return h.scene->ballNode->position();
         },
         true},
        {"on the bed", "golden",
         [&](SceneHarness& h) {
             h.scene->sleep("nest");
             h.run(1);
             const QImage pet = petPicture(*h.scene);
             const QImage bed = pictureOf(*h.scene, *h.scene->bedNode);
             // The bed's first opaque pixel, along its middle row, clear of the pet.
             const int j = int(bed.height() - paintedBounds(bed).center().y());
             for (int i = 0; i < bed.width(); ++i) {
                 const QPointF p = pixelCentre(bed, i, j);
                 // The first bed pixel far enough from the pet that the tolerance cannot reach it.
                 if (atLeastHalfOpaque(bed, i, j) && distanceToOpaque(pet, p) > tolerance + 1) {
                     return p;
                 }
             }
             ADD_FAILURE() << "the bed is all under the pet";
             return QPointF();
         },
         false},
        {"on the nap label", "golden",
         [&](SceneHarness& h) {
             h.scene->sleep("nest");
             h.run(1);
             const QPointF p = h.scene->sleepLabel->frame().center();
             // Confirms the label's centre is clear of the pet's tolerance, so a miss really means
             // the label does not count.
             EXPECT_GT(distanceToOpaque(petPicture(*h.scene), p), tolerance + 1);
             return p;
         },
         false},
    };
    for (const Case& c : cases) {
        SceneHarness h(c.breed);
        h.run(0.05);
        const QPointF p = c.point(h);
        // A point counts if either the pet or the ball is hit.
        EXPECT_EQ(h.scene->petHit(p) || h.scene->ballHit(p), c.hit)
            << c.what << " at " << p.x() << ", " << p.y();
    }
}

TEST(PetRig, HitTestOfTheClipRigs) {
    for (const char* breed : {"golden", "tabby"}) {
        SceneHarness h(breed);
        h.run(0.05);
        // For both clip rigs a point 100 above the ground at mid-width is on the pet, and a point
        // near the panel's upper-left corner is not.
        EXPECT_TRUE(h.scene->petHit(QPointF(205, 12 + 100))) << breed;
        EXPECT_FALSE(h.scene->petHit(QPointF(20, 260))) << breed;
    }
}
