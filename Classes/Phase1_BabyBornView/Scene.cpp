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

using level_kit::addSprite;

}  // namespace

// Lays out the level's picture in two coordinate spaces. buildScene puts the darkened backdrop,
// the ambient particles, the red alarm and the progress bar straight on the level, then hands over
// to buildZoomLayer, which creates zoomLayer and fills it with the body, the baby and the sprites
// of the steps. The sprites are kept in members, because the step code moves, reveals and measures
// them later.
void Phase1_BabyBornView::buildScene() {
    using namespace baby;

    addSprite(this, "Common_Back_BG.png", kScreenCentre, 0)->setColor({80, 80, 80});
    engine::ParticleSystem* ambient = level_kit::makeParticles("PhaseCoomonParticle.plist");
    ambient->setPosition(kScreenCentre);
    addChild(ambient, 500);

    redAlarm = addSprite(this, "Screen_Red.png", kScreenCentre, 5);
    setRedEffect();

    progressTimer = drag_tool::addProgressBar(this, progressFrame, kProgressAway, 10);

    buildZoomLayer();
}

void Phase1_BabyBornView::buildZoomLayer() {
    using namespace baby;

    zoomLayer = drag_tool::addZoomLayer(this);
    zoomBase = {1, 1};
    drag_tool::addGuideArrows(zoomLayer, guideArrows);

    addSprite(zoomLayer, "P1_bg_ipad.png", kScreenCentre, 0);
    // These are the two boxes that meets compares in meetsZone, so they have to share zoomLayer's
    // coordinates.
    drag_tool::addTipAndZone(zoomLayer, layerDummy, targetZone);
    addSprite(zoomLayer, "P1_body.png", kScreenCentre, 0);
    bellyMask = addSprite(zoomLayer, "P1_mask_belly.png", {386.99f, 520.99f}, 2);

    // Head down between the body and the belly skin until the last step.
    babySkeleton = level_kit::makeSkeleton("Baby.json", "Baby.atlas");
    // The negative y scale turns the skeleton upside down at 0.7 of its size; setUpFinale sets y
    // back to +0.7.
    babySkeleton->setScale(0.7f, -0.7f);
    babySkeleton->setPosition(kBabyStart);
    zoomLayer->addChild(babySkeleton, 1);
    babySkeleton->setAnimation(1, "Cry", true);

    cutLine = level_kit::makeBar("P1_stip.png");
    cutLine->setPosition(401.97f, 377.22f);
    zoomLayer->addChild(cutLine, 3);
    wound = addSprite(zoomLayer, "P1_stomach_cut.png", {410.02f, 345.44f}, 0);
    // The width is already final and only the height is 0, so the wound can open by growing in y
    // alone.
    wound->setScale(0.7f, 0);
    // The connector is two pictures at one point, at z 0 and z 3, so the baby and cord at z 1 pass
    // between its halves. The open scissors do the same at z 1 and z 5 around the cord, which is
    // added after the lower blade and so covers it.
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

    // One loop fills both arrays, so the mark lines are complete only while kPins is at least
    // kSegments.
    for (int i = 0; i < kPins; ++i) {
        staplePins[i] = addSprite(zoomLayer, "Pin.png", kStaplePins[i], 4);
        staplePins[i]->setRotation(40);
        staplePins[i]->setOpacity(0);
        if (i < kSegments) {
            markLines[i] = addSprite(zoomLayer, "DrawLine1.png", kMarkLines[i].at, 2);
            // Anchored at its left middle, a line turns about its starting end, and position plus
            // width gives the far end for the cutting hint.
            markLines[i]->setAnchorPoint({0, 0.5f});
            markLines[i]->setRotation(kMarkLines[i].rotation);
            markLines[i]->setOpacity(0);
        }
    }
}
