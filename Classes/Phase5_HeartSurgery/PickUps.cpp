// The heart level's pick-ups: each tool answers the touch with a pulse, gives
// up its shadow, sizes the tool tip and points the hint at its target; and
// the callbacks of the pours, the old heart's lift and the wire popup.
#include "HintAnimation.h"
#include "LevelKit.h"
#include "PanelTool/GuideArrows.h"
#include "PanelTool/Motions.h"
#include "Phase5_HeartSurgery.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"

namespace {

// The usual answer to a pick-up: the tool pulses and its shadow goes.
void pickTool(engine::Sprite* tool, engine::Sprite* shadow) {
    tool->stopAllActions();
    tool->runAction(panel_tool::pulse());
    if (!shadow) return;
    shadow->stopAllActions();
    shadow->setVisible(false);
}

}  // namespace

void Phase5_HeartSurgery::RedLiquidBottelAction() {
    redBottle->stopAllActions();
    panelLayer->reorderChild(redBottle, 1);
    redBottle->setPosition(touchPoint);
    pickTool(redBottle, redBottleShadow);
    setHintLayerZ(1);
    hintAnimation->HideHint();
    hintAnimation->BlinkHint({444, 496});
    redCap->stopAllActions();
    redCap->runAction(engine::JumpTo::create(0.2f, {235, 75}, 100, 1));
}

void Phase5_HeartSurgery::RedLiquidCottonAction() {
    pickTool(redCotton, redCottonShadow);
    hintAnimation->HideHint();
    hintAnimation->RoundHint1(iodineStain->getPosition(), 0, 0.4f);
    panel_tool::zoomIn(zoomLayer, {0.5f, 0.5f}, 1.15f);
}

void Phase5_HeartSurgery::MarkerAction() {
    pickTool(marker, markerShadow);
    layerDummy->setScale(0.2f);
    hintAnimation->HideHint();
    // One arrow a line, in line order; a drawn line's arrow goes at once.
    for (engine::Sprite* line : markLines) {
        setAero(line->getPosition(), 0.8f, 67, zoomLayer);
        if (line->getOpacity() != 0) panel_tool::removeArrow(zoomLayer, arrowTag - 1);
    }
}

void Phase5_HeartSurgery::CutterAction() {
    pickTool(cutter, cutterShadow);
    layerDummy->setScale(0.5f);
    if (cutterChoice != 0) return;
    setHintLayerZ(1);
    hintAnimation->HideHint();
    hintAnimation->BlinkHint({430, 744});
}

void Phase5_HeartSurgery::ConnecterAction() {
    pickTool(connecterTool, nullptr);
    layerDummy->setScale(1, 1);
    hintAnimation->HideHint();
    hintAnimation->BlinkHint({445, 453});
}

void Phase5_HeartSurgery::SnissorAction() {
    pickTool(scissor, scissorShadow);
    setHintLayerZ(1);
    hintAnimation->HideHint();
    hintAnimation->BlinkHint({400, 674});
}

void Phase5_HeartSurgery::HeartAction() {
    newHeart->stopAllActions();
    newHeart->runAction(panel_tool::pulse(1.2f, 1.18f));
    hintAnimation->HideHint();
    panel_tool::zoomIn(zoomLayer, {0.5f, 0.6f}, 1.18f);
}

void Phase5_HeartSurgery::Electric_ToolAction() {
    pickTool(paddleLeft, nullptr);
    hintAnimation->HideHint();
    hintAnimation->BlinkHint({445, 453});
}

void Phase5_HeartSurgery::Stepler_ToolAction() {
    pickTool(stapler, staplerShadow);
    layerDummy->setScaleX(8);
    hintAnimation->HideHint();
    for (engine::Sprite* pin : staplePins) {
        setAero(pin->getPosition(), 0.8f, -35, zoomLayer);
        if (pin->isVisible()) panel_tool::removeArrow(zoomLayer, arrowTag - 1);
    }
}

void Phase5_HeartSurgery::GreenLiquidBottelAction() {
    greenBottle->stopAllActions();
    panelLayer->reorderChild(greenBottle, 1);
    greenBottle->setPosition(touchPoint);
    pickTool(greenBottle, greenBottleShadow);
    setHintLayerZ(1);
    hintAnimation->HideHint();
    hintAnimation->BlinkHint({444, 496});
    zoomLayer->reorderChild(gelStain, 12);
    greenCap->stopAllActions();
    greenCap->runAction(engine::JumpTo::create(0.2f, {235, 75}, 100, 1));
}

void Phase5_HeartSurgery::GreenLiquidCottonAction() {
    pickTool(greenCotton, greenCottonShadow);
    hintAnimation->HideHint();
    hintAnimation->RoundHint1(gelStain->getPosition(), 0, 0.4f);
    panel_tool::zoomIn(zoomLayer, {0.5f, 0.5f}, 1.15f);
}

void Phase5_HeartSurgery::HeartInSideAction() {
    liftedHeart->stopAllActions();
    panelLayer->reorderChild(liftedHeart, 500);
    liftedHeart->setVisible(true);
    chestHeart->setVisible(false);
    liftedHeart->runAction(panel_tool::pulse());
    hintAnimation->HideHint();
}

void Phase5_HeartSurgery::StartParticle() {
    redPour->resetSystem();
    LevelKit::playEffect("liquid Drop.mp3");
}

void Phase5_HeartSurgery::StopParticle() {
    redPour->stopSystem();
    redPour->setVisible(false);
}

void Phase5_HeartSurgery::StartParticle2() {
    greenPour->resetSystem();
    LevelKit::playEffect("liquid Drop.mp3");
}

void Phase5_HeartSurgery::StopParticle2() {
    greenPour->stopSystem();
    greenPour->setVisible(false);
}

void Phase5_HeartSurgery::HeartJoinFail() {
    newHeart->stopAllActions();
    newHeart->runAction(engine::Sequence::create(panel_tool::homeTo({403, 41}, 0.5f),
                                                 engine::CallFunc::create([this] { TouchOn(); })));
    panel_tool::zoomBack(zoomLayer, {0.5f, 0.6f});
    zoomLayer->setTag(kPopupClosedTag);
    hintAnimation->HideHint();
    hintAnimation->OneWayHintAnimation(0.5f, 442, 74, 472, 523, 25555, 1);
}

void Phase5_HeartSurgery::HeartJoinClose() {
    newHeart->setVisible(false);
    newHeart->setPosition(10000, 100000);
    chestHeart->setVisible(true);
    chestHeart->setTexture("Heart1.png");
    zoomLayer->setTag(kPopupClosedTag);
    nextStep = 10;
    ChangePanelTool();
}
