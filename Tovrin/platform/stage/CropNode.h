#pragma once

#include "platform/stage/Node.h"

namespace stage {

class CropNode;
using CropNodePtr = std::shared_ptr<CropNode>;

// Draws its children clipped by a mask: the mask node (not part of the
// tree, placed in the crop node's coordinates) is drawn into a coverage
// layer whose alpha multiplies the children's picture, so antialiased mask
// edges stay soft. Children are drawn, in their own z order, into one layer
// that goes into the scene at the crop node's own place in the drawing order.
// Without a mask the children are drawn unclipped (still as one layer).
// A point outside the mask's accumulated frame hits none of the children.
class CropNode : public Node {
public:
    CropNode() = default;
    static CropNodePtr create() { return std::make_shared<CropNode>(); }

    const NodePtr& maskNode() const { return m_mask; }
    void setMaskNode(NodePtr mask) { m_mask = std::move(mask); }

private:
    NodePtr m_mask;
};

} // namespace stage
