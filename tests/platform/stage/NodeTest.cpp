/*
 * Tests of stage::Node and its subclasses in three groups. Tree handling covers child order,
 * moving between parents, refusing cycles, releasing the last owner and finding the scene.
 * Geometry covers frames from anchor, scale and rotation, accumulated frames and converting points
 * between nodes. Hit testing covers z order, hidden and transparent nodes, and crop masks. Sprites
 * built with a null TexturePtr are enough wherever only their size matters.
 */
#include "platform/stage/Node.h"
#include "platform/stage/CropNode.h"
#include "platform/stage/Scene.h"
#include "platform/stage/ShapeNode.h"
#include "platform/stage/SpriteNode.h"

#include "StageTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

using namespace stage;
using stagetest::solidSprite;

namespace {
// The tolerance absorbs the small errors left by sin and cos of π/2.
void expectPoint(QPointF actual, QPointF expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
}
void expectRect(QRectF actual, QRectF expected) {
    EXPECT_NEAR(actual.x(), expected.x(), 1e-9);
    EXPECT_NEAR(actual.y(), expected.y(), 1e-9);
    EXPECT_NEAR(actual.width(), expected.width(), 1e-9);
    EXPECT_NEAR(actual.height(), expected.height(), 1e-9);
}
} // namespace

TEST(NodeTree, ChildrenKeepOrderAndMoveBetweenParents) {
    auto a = std::make_shared<Node>();
    auto b = std::make_shared<Node>();
    auto c = std::make_shared<Node>();
    auto d = std::make_shared<Node>();
    c->setName("c");
    a->addChild(c);
    a->addChild(d);
    ASSERT_EQ(a->children().size(), 2u);
    // Children keep the order they were added in.
    EXPECT_EQ(a->children()[0], c);
    EXPECT_EQ(a->childNodeWithName("c"), c);
    EXPECT_EQ(c->parent(), a.get());

    // Adding c to b detaches it from a without an explicit remove.
    b->addChild(c); // moves
    EXPECT_EQ(a->children().size(), 1u);
    EXPECT_EQ(c->parent(), b.get());

    c->removeFromParent();
    EXPECT_EQ(c->parent(), nullptr);
    EXPECT_TRUE(b->children().empty());

    // Clearing the children also clears each one's parent pointer.
    a->removeAllChildren();
    EXPECT_EQ(d->parent(), nullptr);
}

TEST(NodeTree, RefusesCycles) {
    auto a = std::make_shared<Node>();
    auto b = std::make_shared<Node>();
    a->addChild(b);
    EXPECT_FALSE(b->addChild(a));
    EXPECT_FALSE(a->addChild(a));
    // A refused add leaves the tree as it was.
    EXPECT_EQ(a->parent(), nullptr);
}

TEST(NodeTree, RemovingTheLastOwnerReleasesTheNode) {
    auto parent = std::make_shared<Node>();
    std::weak_ptr<Node> weak;
    {
        auto child = std::make_shared<Node>();
        weak = child;
        // Once the block ends, the parent's child list is the only owner.
        parent->addChild(child);
    }
    ASSERT_FALSE(weak.expired());
    // The temporary from lock() lives until the end of this statement, so the node is released
    // only after removeFromParent returns.
    weak.lock()->removeFromParent();
    EXPECT_TRUE(weak.expired());
}

TEST(NodeTree, SceneOfANode) {
    auto scene = std::make_shared<Scene>(QSizeF(100, 100));
    auto a = std::make_shared<Node>();
    auto b = std::make_shared<Node>();
    a->addChild(b);
    // A node has no scene until its chain of parents reaches one. b is found through a.
    EXPECT_EQ(b->scene(), nullptr);
    scene->addChild(a);
    EXPECT_EQ(b->scene(), scene.get());
}

TEST(NodeGeometry, SpriteFrameFollowsAnchorScaleAndRotation) {
    struct Case {
        QPointF anchor;
        qreal xScale, yScale, rotation;
        QRectF frame;
    };
    // The sprite is 10 by 10 at (10, 20). With anchor (0, 0) it spans (10..20, 20..30). A quarter
    // turn counter-clockwise about (10, 20) takes it to (0..10, 20..30), and the frame is that
    // box's axis-aligned bounds.
    const Case cases[] = {
        {{0.5, 0.5}, 1, 1, 0, QRectF(5, 15, 10, 10)},
        {{0, 0}, 1, 1, 0, QRectF(10, 20, 10, 10)},
        {{0.5, 0}, 2, 1, 0, QRectF(0, 20, 20, 10)},
        {{0, 0}, -1, 1, 0, QRectF(0, 20, 10, 10)},                   // mirrored to the left
        {{0, 0}, 1, 1, std::numbers::pi / 2, QRectF(0, 20, 10, 10)}, // counter-clockwise
    };
    for (const Case& c : cases) {
        // The trace tags each failure with its case's anchor, scale and rotation.
        SCOPED_TRACE(testing::Message() << c.anchor.x() << "," << c.anchor.y() << " s" << c.xScale
                                        << " r" << c.rotation);
        auto sprite = SpriteNode::create(TexturePtr(), QSizeF(10, 10));
        sprite->setPosition(10, 20);
        sprite->setAnchorPoint(c.anchor);
        sprite->setXScale(c.xScale);
        sprite->setYScale(c.yScale);
        sprite->setZRotation(c.rotation);
        expectRect(sprite->frame(), c.frame);
    }
}

TEST(NodeGeometry, AccumulatedFrameCoversVisibleDescendantsOnly) {
    auto rig = std::make_shared<Node>();
    rig->setPosition(100, 10);
    rig->setScale(2);
    auto body = SpriteNode::create(TexturePtr(), QSizeF(10, 20));
    body->setAnchorPoint(0.5, 0);
    rig->addChild(body);
    auto head = std::make_shared<Node>();
    head->setPosition(0, 20);
    rig->addChild(head);
    auto hat = SpriteNode::create(TexturePtr(), QSizeF(4, 4));
    hat->setPosition(0, 5);
    head->addChild(hat);
    auto hiddenTail = SpriteNode::create(TexturePtr(), QSizeF(50, 50));
    hiddenTail->setHidden(true);
    // The 50-by-50 hidden tail would widen the frame if hidden nodes counted.
    rig->addChild(hiddenTail);

    // body (-5..5, 0..20), hat (-2..2, 23..27): union in rig coordinates,
    // then scaled by 2 and moved to (100, 10).
    expectRect(rig->calculateAccumulatedFrame(), QRectF(90, 10, 20, 54));
    // A plain node with nothing visible below it has a zero-sized frame at its place.
    hat->setHidden(true);
    // With the hat hidden, head has nothing visible below it.
    expectRect(head->calculateAccumulatedFrame(), QRectF(0, 20, 0, 0));
    expectRect(head->frame(), QRectF(0, 20, 0, 0));
}

TEST(NodeGeometry, ConvertsPointsBetweenNodes) {
    auto scene = std::make_shared<Scene>(QSizeF(200, 200));
    auto rig = std::make_shared<Node>();
    rig->setPosition(100, 50);
    rig->setXScale(-2); // mirrored
    scene->addChild(rig);
    auto arm = std::make_shared<Node>();
    arm->setPosition(10, 0);
    arm->setZRotation(std::numbers::pi / 2);
    rig->addChild(arm);

    // (5, 0) in the arm, rotated a quarter turn counter-clockwise, is (0, 5)
    // from the arm's origin: (10, 5) in the rig; x mirrored and doubled: (-20, 5).
    expectPoint(rig->convertPointFrom(QPointF(5, 0), *arm), QPointF(10, 5));
    // Going on from the rig's (-20, 5) to the scene adds the rig's position: (100 - 20, 50 + 5) =
    // (80, 55).
    expectPoint(scene->convertPointFrom(QPointF(5, 0), *arm), QPointF(80, 55));
    // Converting the other way must undo the mirroring and rotation exactly.
    expectPoint(arm->convertPointFrom(QPointF(80, 55), *scene), QPointF(5, 0));
    // convertPointTo must agree with the target's convertPointFrom.
    expectPoint(arm->convertPointTo(QPointF(5, 0), *scene), QPointF(80, 55));
}

TEST(NodeHitTest, NodesAtPointFrontToBackSkippingHiddenAndTransparent) {
    auto scene = std::make_shared<Scene>(QSizeF(100, 100));
    auto back = solidSprite(Qt::red, 40, 40, {50, 50});
    back->setName("back");
    auto front = solidSprite(Qt::green, 20, 20, {50, 50});
    front->setName("front");
    front->setZPosition(1);
    auto tie = solidSprite(Qt::blue, 20, 20, {50, 50});
    tie->setName("tie"); // z 0, after back: in front of back
    auto faded = solidSprite(Qt::blue, 20, 20, {50, 50});
    faded->setAlpha(0);
    auto hiddenParent = std::make_shared<Node>();
    hiddenParent->setHidden(true);
    auto underHidden = solidSprite(Qt::blue, 20, 20, {50, 50});
    hiddenParent->addChild(underHidden); // visible itself, but its parent is hidden
    auto group = std::make_shared<Node>();
    group->setZPosition(5);
    auto inGroup = solidSprite(Qt::blue, 10, 10, {0, 0});
    inGroup->setName("inGroup");
    // z adds up through parents: group's 5 plus -10 gives -5.
    inGroup->setZPosition(-10); // global -5: behind everything
    group->setPosition(50, 50);
    group->addChild(inGroup);
    for (const auto& n :
         {NodePtr(back), NodePtr(front), NodePtr(tie), NodePtr(faded), hiddenParent, group}) {
        scene->addChild(n);
    }

    std::vector<QString> names;
    for (const NodePtr& n : scene->nodesAtPoint(QPointF(50, 50))) {
        names.push_back(n->name());
    }
    // front has z 1. tie and back share z 0, and tie was added later, so it is in front. inGroup's
    // z of -5 puts it last. faded (alpha 0) and underHidden (under a hidden parent) are left out.
    EXPECT_EQ(names, (std::vector<QString>{"front", "tie", "back", "inGroup"}));
    // nodeAtPoint gives the first of nodesAtPoint's front-to-back list.
    EXPECT_EQ(scene->nodeAtPoint(QPointF(50, 50)), front);
    // Only the large back sprite reaches (32, 50).
    ASSERT_EQ(scene->nodesAtPoint(QPointF(32, 50)).size(), 1u);
    EXPECT_TRUE(scene->nodesAtPoint(QPointF(5, 5)).empty());
}

TEST(NodeHitTest, CropMaskLimitsHits) {
    auto crop = CropNode::create();
    crop->setMaskNode(ShapeNode::withCircleOfRadius(5));
    auto content = solidSprite(Qt::red, 40, 40, {0, 0});
    crop->addChild(content);
    auto root = std::make_shared<Node>();
    root->addChild(crop);
    // Inside the radius-5 circle the content is hit.
    EXPECT_EQ(root->nodesAtPoint(QPointF(0, 0)).size(), 1u);
    // (15, 0) lies outside the mask's radius, so the content is not hit there.
    EXPECT_TRUE(root->nodesAtPoint(QPointF(15, 0)).empty());
}
