/*
 * Builds the rest rig. Null pictures fall back to the bundled ones, and the still becomes a
 * bottom-centre-anchored sprite drawn through the rest shader. `pose` writes the tail and blink
 * curves into the two float uniforms the shader reads.
 */
#include "studio/GoldenRest120Rig.h"

#include "studio/GoldenRest120Art.h"
#include "studio/GoldenRestShader.h"

GoldenRest120Rig::GoldenRest120Rig(stage::TexturePtr master, stage::TexturePtr closedEyes) {
    if (!master) {
        master = GoldenRest120Art::master();
    }
    if (!closedEyes) {
        closedEyes = GoldenRest120Art::closedEyes();
    }
    body = stage::SpriteNode::create(master, QSizeF(300, 200));
    body->setAnchorPoint(0.5, 0);
    body->setPosition(0, -14);
    addChild(body);
    wag = stage::Uniform::makeFloat(QStringLiteral("u_wag"), 0);
    blink = stage::Uniform::makeFloat(QStringLiteral("u_blink"), 0);
    // The closed-eyes texture uniform is set once here. Only the wag and blink uniforms are kept,
    // for `pose` to update.
    body->setShader(GoldenRestShader::make(
        {wag, blink, stage::Uniform::makeTexture(QStringLiteral("u_closed"), closedEyes)}));
    // Posing at 0 gives the uniforms the loop's start values before the first frame.
    pose(0);
}

void GoldenRest120Rig::pose(double t) {
    wag->setFloatValue(float(restWagAngle(t)));
    blink->setFloatValue(float(restBlinkAmount(t)));
}
