// The baby level's scene, built once by init: what every step later shows
// starts hidden (opacity 0, scale 0, 0 percent or above the screen). Equal z
// children draw in the order added, so the order here is the picture's.
#include "DragTool/LevelServices.h"
#include "Phase1_BabyBornView.h"
#include "Phase1_BabyBornView/BabyData.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {

engine::ProgressTimer* makeBar(const char* picture) {
    engine::ProgressTimer* bar = engine::ProgressTimer::create(level_kit::makeSprite(picture));
    bar->setType(engine::ProgressTimer::Type::Bar);
    // Fills from the left edge, whole in height.
    bar->setMidpoint({0, 1});
    bar->setBarChangeRate({1, 0});
    bar->setPercentage(0);
    return bar;
}

engine::Sprite* addSprite(engine::Node* parent, const char* picture, engine::Vec2 at, int z) {
    engine::Sprite* s = level_kit::makeSprite(picture);
    s->setPosition(at);
    parent->addChild(s, z);
    return s;
}

}  // namespace

void Phase1_BabyBornView::buildScene() {
    using namespace baby;

    addSprite(this, "Common_Back_BG.png", kScreenCentre, 0)->setColor({80, 80, 80});
    engine::ParticleSystem* ambient = level_kit::makeParticles("PhaseCoomonParticle.plist");
    ambient->setPosition(kScreenCentre);
    addChild(ambient, 500);

    redAlarm = addSprite(this, "Screen_Red.png", kScreenCentre, 5);
    setRedEffect();

    progressFrame = addSprite(this, "ProgerssBar_1.png", kProgressAway, 10);
    progressTimer = makeBar("ProgerssBar_2.png");
    const engine::Size frame = progressFrame->getContentSize();
    progressTimer->setPosition(frame.width / 2 - 6, frame.height / 2);
    progressFrame->addChild(progressTimer, 3);

    buildZoomLayer();
}

void Phase1_BabyBornView::buildZoomLayer() {
    using namespace baby;

    zoomLayer = engine::Layer::create();
    addChild(zoomLayer, 0);
    zoomLayer->setScale(1.2f);
    zoomLayer->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::ScaleTo::create(1.0f, 1.0f)));
    zoomBase = {1, 1};

    for (engine::Sprite*& arrow : guideArrows) {
        arrow = level_kit::makeSprite("Arow.png");
        arrow->setAnchorPoint({0, 0.5f});
        arrow->setRotation(-90);
        arrow->setPosition(level_kit::kParked);
        zoomLayer->addChild(arrow, 1000000);
        drag_tool::bob(arrow, {0, 20});
    }

    addSprite(zoomLayer, "P1_bg_ipad.png", kScreenCentre, 0);
    layerDummy = addSprite(zoomLayer, "MovePoint.png", kScreenCentre, 1000);
    layerDummy->setVisible(false);
    targetZone = addSprite(zoomLayer, "MovePoint.png", kScreenCentre, 1000);
    targetZone->setScale(5);
    targetZone->setVisible(false);
    addSprite(zoomLayer, "P1_body.png", kScreenCentre, 0);
    bellyMask = addSprite(zoomLayer, "P1_mask_belly.png", {386.99f, 520.99f}, 2);

    // Head down between the body and the belly skin until the last step.
    babySkeleton = level_kit::makeSkeleton("Baby.json", "Baby.atlas");
    babySkeleton->setScale(0.7f, -0.7f);
    babySkeleton->setPosition(kBabyStart);
    zoomLayer->addChild(babySkeleton, 1);
    babySkeleton->setAnimation(1, "Cry", true);

    cutLine = makeBar("P1_stip.png");
    cutLine->setPosition(401.97f, 377.22f);
    zoomLayer->addChild(cutLine, 3);
    wound = addSprite(zoomLayer, "P1_stomach_cut.png", {410.02f, 345.44f}, 0);
    wound->setScale(0.7f, 0);
    connector = addSprite(zoomLayer, "P1_connector_6.png", kConnectorAt, 0);
    connector->setOpacity(0);
    connectorUp = addSprite(zoomLayer, "P1_connector_up_6.png", kConnectorAt, 3);
    connectorUp->setOpacity(0);
    scissorOpen0 = addSprite(zoomLayer, "P1_Scissor_open_0.png", kScissorsOpenAt, 1);
    scissorOpen0->setOpacity(0);
    cord = addSprite(zoomLayer, "P1_Pipe.png", kCordStart, 1);
    scissorOpen1 = addSprite(zoomLayer, "P1_Scissor_open_1.png", kScissorsOpenAt, 5);
    scissorOpen1->setOpacity(0);
    liquidStain = addSprite(zoomLayer, "P1_liquid_1.png", kStainAt, 5);
    liquidStain->setScale(0.1f);
    liquidStain->setOpacity(0);

    for (int i = 0; i < kPins; ++i) {
        staplePins[i] = addSprite(zoomLayer, "Pin.png", kStaplePins[i], 4);
        staplePins[i]->setRotation(40);
        staplePins[i]->setOpacity(0);
        if (i < kSegments) {
            markLines[i] = addSprite(zoomLayer, "DrawLine1.png", kMarkLines[i].at, 2);
            markLines[i]->setAnchorPoint({0, 0.5f});
            markLines[i]->setRotation(kMarkLines[i].rotation);
            markLines[i]->setOpacity(0);
        }
    }
}
