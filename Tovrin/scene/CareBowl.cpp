/*
 * Builds a care bowl from layered sprites and shapes. Each part's z position orders the stack from
 * shadow to highlight. A water bowl adds a water surface and two ripple rings. A food bowl adds
 * twelve morsels. update turns a share left into morsels shown, water scale and ripple animation.
 * mouthTarget tells the rig where to put the mouth.
 */
#include "scene/CareBowl.h"

#include "platform/stage/ShapeNode.h"
#include "scene/PetRig.h"
#include "scene/SceneColor.h"

#include <QPainterPath>

#include <algorithm>
#include <cmath>

using stage::ShapeNode;
using stage::ShapeNodePtr;

CareBowl::CareBowl(PetMotion kind_)
    : kind(kind_), water(std::make_shared<stage::Node>()),
      ripples(std::make_shared<stage::Node>()) {
    setName(QStringLiteral("careBowl"));
    // Only `drink` makes a water bowl; every other kind gets food.
    const bool isWater = kind == PetMotion::drink;
    const QColor bowl =
        isWater ? SceneColor::rgb(0.28, 0.6, 0.7) : SceneColor::rgb(0.8, 0.41, 0.23);
    setZPosition(6);

    // Offset downward and at z -2, so it lies below the body and rim.
    auto shadow = PetRig::shapeSprite(QSizeF(66, 11), SceneColor::rgb(0, 0, 0, 0.15), true);
    shadow->setPosition(0, -2);
    shadow->setZPosition(-2);
    addChild(shadow);

    // The body is flat at the top edge, y 10, and curves down to about y -10 between x -30 and 30.
    QPainterPath bodyPath;
    bodyPath.moveTo(-30, 10);
    bodyPath.quadTo(-29, -6, -20, -8);
    bodyPath.quadTo(0, -13, 20, -8);
    bodyPath.quadTo(29, -6, 30, 10);
    bodyPath.closeSubpath();
    ShapeNodePtr body = ShapeNode::withPath(bodyPath);
    body->setFillColor(bowl);
    body->setStrokeColor(SceneColor::towardBlack(bowl, 0.2));
    body->setLineWidth(1.5);
    addChild(body);

    // Layers from here up: rim 1, inside 2, water or morsels 3, ripples 4, highlight 5.
    auto rim = PetRig::shapeSprite(QSizeF(62, 20), SceneColor::towardWhite(bowl, 0.3), true);
    rim->setPosition(0, 10);
    rim->setZPosition(1);
    addChild(rim);

    auto inside = PetRig::shapeSprite(QSizeF(49, 13), SceneColor::towardBlack(bowl, 0.5), true);
    inside->setPosition(0, 11);
    inside->setZPosition(2);
    addChild(inside);

    // For a food bowl, water and ripples are created but never added, so update's changes to them
    // show nothing.
    if (isWater) {
        water->setPosition(0, 12);
        water->setZPosition(3);
        water->addChild(
            PetRig::shapeSprite(QSizeF(47, 11), SceneColor::rgb(0.38, 0.79, 0.94), true));
        addChild(water);
        ripples->setPosition(0, 12);
        ripples->setZPosition(4);
        for (double width : {20.0, 38.0}) {
            ShapeNodePtr ring = ShapeNode::withEllipseOfSize(QSizeF(width, width * 0.23));
            ring->setStrokeColor(SceneColor::rgb(1, 1, 1, 0.7));
            ring->setLineWidth(1);
            ring->setFillColor(Qt::transparent);
            ripples->addChild(ring);
        }
        addChild(ripples);
    } else {
        // Three rows of morsels, highest row first.
        static const QPointF positions[12] = {{-18, 11}, {-10, 14}, {0, 15},  {10, 14},
                                              {18, 11},  {-13, 8},  {-4, 10}, {5, 10},
                                              {13, 8},   {-8, 5},   {0, 6},   {8, 5}};
        for (int i = 0; i < 12; ++i) {
            // Every third morsel (0, 3, 6, 9) gets the lighter colour.
            const QColor color =
                i % 3 == 0 ? SceneColor::rgb(0.87, 0.66, 0.17) : SceneColor::rgb(0.6, 0.35, 0.17);
            auto morsel = PetRig::shapeSprite(QSizeF(8, 6), color, false);
            morsel->setPosition(positions[i]);
            // A different angle for each morsel, so the pile does not look uniform.
            morsel->setZRotation(0.4 * i);
            morsel->setZPosition(3);
            addChild(morsel);
            morsels.push_back(morsel);
        }
    }

    ShapeNodePtr highlight = ShapeNode::withEllipseOfSize(QSizeF(12, 5));
    highlight->setFillColor(SceneColor::rgb(1, 1, 1, 0.3));
    highlight->setStrokeColor(Qt::transparent);
    highlight->setPosition(-15, 0);
    highlight->setZPosition(5);
    addChild(highlight);
}

QPointF CareBowl::mouthTarget() const {
    // 12 points above the bowl's origin, the height of the water and morsels, scaled by the bowl's
    // vertical scale.
    return QPointF(position().x(), position().y() + 12 * yScale());
}

void CareBowl::update(bool consuming, double share, double time) {
    remaining = std::clamp(share, 0.0, 1.0);
    const double n = double(morsels.size());
    // With 12 morsels and 0.4 left, ceil(4.8) = 5 are shown (indices 0 to 4). Any share above 0
    // shows at least one morsel.
    const auto shown = static_cast<std::size_t>(std::ceil(n * remaining));
    for (std::size_t i = 0; i < morsels.size(); ++i) {
        morsels[i]->setHidden(i >= shown);
    }
    // Below 0.005 the water counts as empty and is hidden.
    water->setHidden(remaining <= 0.005);
    // The width follows the square root, so the surface narrows more slowly than it sinks: 0.25
    // left gives x 0.5, y 0.25. The 0.01 floor keeps both scales above zero.
    water->setXScale(std::max(std::sqrt(remaining), 0.01));
    water->setYScale(std::max(remaining, 0.01));
    ripples->setHidden(!(consuming && remaining > 0.005));
    // The ripples' width swings between 0.6 and 1.0 and their alpha between 0.1 and 0.7, at
    // different rates.
    ripples->setXScale(0.8 + 0.2 * std::sin(11 * time));
    ripples->setAlpha(0.4 + 0.3 * std::sin(14 * time));
}
