#pragma once

#include "model/PetMotion.h"
#include "platform/stage/Node.h"
#include "platform/stage/SpriteNode.h"

#include <QPointF>

#include <memory>
#include <vector>

class CareBowl;
using CareBowlPtr = std::shared_ptr<CareBowl>;

// A bowl on the floor of the scene: a water bowl for `drink`, a food bowl
// with twelve pieces of food for any other kind. It shows how much is left.
class CareBowl : public stage::Node {
public:
    explicit CareBowl(PetMotion kind);
    static CareBowlPtr create(PetMotion kind) { return std::make_shared<CareBowl>(kind); }

    // Where the pet's mouth goes, in the bowl's parent's coordinates.
    QPointF mouthTarget() const;
    // Shows the share left (limited to 0..1) and, while the pet is consuming
    // and water is left, the rippling surface.
    void update(bool consuming, double remaining, double time);

    PetMotion kind;
    double remaining = 1;
    std::vector<stage::SpriteNodePtr> morsels;
    stage::NodePtr water;
    stage::NodePtr ripples;
};
