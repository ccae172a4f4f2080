// The elbow level's scene, built once by init: besides the background, the
// ambient particles and the blinking alarm, everything starts transparent,
// invisible, at 0 percent or parked, and the steps reveal it. Equal z
// children draw in the order added, so the order here is the picture's.
#include "DragTool/LevelServices.h"
#include "Phase4_ElbowSurgeryView.h"
#include "Phase4_ElbowSurgeryView/ElbowData.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

namespace {

using engine::Vec2;

engine::ProgressTimer* makeBar(const char* picture, Vec2 midpoint, Vec2 rate) {
    engine::ProgressTimer* bar = engine::ProgressTimer::create(level_kit::makeSprite(picture));
    bar->setType(engine::ProgressTimer::Type::Bar);
    bar->setMidpoint(midpoint);
    bar->setBarChangeRate(rate);
    bar->setPercentage(0);
    return bar;
}

engine::Sprite* addSprite(engine::Node* parent, const std::string& picture, Vec2 at, int z) {
    engine::Sprite* s = level_kit::makeSprite(picture);
    s->setPosition(at);
    parent->addChild(s, z);
    return s;
}

engine::Sprite* addHidden(engine::Node* parent, const std::string& picture, Vec2 at, int z = 0) {
    engine::Sprite* s = addSprite(parent, picture, at, z);
    s->setOpacity(0);
    return s;
}

// A guide arrow: its tail at its place, pointing up, bobbing while parked.
engine::Sprite* addArrow(engine::Node* parent) {
    engine::Sprite* arrow = level_kit::makeSprite("Arow.png");
    arrow->setAnchorPoint({0, 0.5f});
    arrow->setRotation(-90);
    arrow->setPosition(level_kit::kParked);
    parent->addChild(arrow, 1000000);
    drag_tool::bob(arrow, {0, 20});
    return arrow;
}

}  // namespace

void Phase4_ElbowSurgeryView::buildScene() {
    using namespace elbow;

    engine::ParticleSystem* ambient = level_kit::makeParticles("PhaseCoomonParticle.plist");
    ambient->setPosition(kScreenCentre);
    addChild(ambient, 500);

    redAlarm = addHidden(this, "Screen_Red.png", kScreenCentre, 5);
    setRedEffect();

    progressFrame = addSprite(this, "ProgerssBar_1.png", kProgressAway, 10);
    // Fills from the left edge, whole in height.
    progressBar = makeBar("ProgerssBar_2.png", {0, 1}, {1, 0});
    const engine::Size frame = progressFrame->getContentSize();
    progressBar->setPosition(frame.width / 2 - 6, frame.height / 2);
    progressFrame->addChild(progressBar, 3);

    // The hint ends come with the tool table (CreatePanel); the zoom layer and the patient now.
    buildZoomLayer();
    buildPatient();
}

void Phase4_ElbowSurgeryView::buildZoomLayer() {
    using namespace elbow;

    zoomLayer = engine::Layer::create();
    addChild(zoomLayer, 0);
    zoomLayer->setScale(1.2f);
    zoomLayer->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::ScaleTo::create(1.0f, 1.0f)));
    zoomBaseX = 1;
    zoomBaseY = 1;

    for (engine::Sprite*& arrow : arrows) arrow = addArrow(zoomLayer);

    background = addSprite(zoomLayer, "P4_bg_ipad.png", kScreenCentre, 0);
    layerDummy = addSprite(zoomLayer, "MovePoint.png", kScreenCentre, 1000);
    layerDummy->setVisible(false);
    targetZone = addSprite(zoomLayer, "MovePoint.png", kScreenCentre, 1000);
    targetZone->setScale(5);
    targetZone->setVisible(false);
}

void Phase4_ElbowSurgeryView::buildPatient() {
    using namespace elbow;

    // The first cut is wiped in from the top as the cutter follows the stitches.
    startStepTimer = makeBar("P4_start_step_1.png", {0, 1}, {0, 1});
    startStepTimer->setPosition(kStartStepTimerAt);
    zoomLayer->addChild(startStepTimer, 3);
    startStep = addHidden(zoomLayer, "P4_start_step_1.png", kElbowCentre);
    startStep->setScale(1.1f);

    for (int i = 0; i < 3; ++i)
        connectors[i] = addHidden(zoomLayer, level_kit::numbered("Phase4_Connector%d.png", i + 1), kConnectorsAt, 5);
    for (int k = 0; k < kHookPoints; ++k) {
        connector2OpenPoints[k] = kConnector2Open[k];
        connector2ClosePoints[k] = kConnector2Close[k];
        connector3OpenPoints[k] = kConnector3Open[k];
        connector3ClosePoints[k] = kConnector3Close[k];
    }

    stain = addHidden(zoomLayer, "P4_liquid_2.png", kStainStart, 5);
    stain->setScale(0.1f);

    // The bone under the skin: the cracked part, what stays of it, and the whole bone on top.
    bonePieces[1] = addHidden(zoomLayer, "P4_bone_2.png", kElbowCentre);
    bonePieces[2] = addHidden(zoomLayer, "P4_bone_3.png", kElbowCentre);
    bonePieces[0] = addHidden(zoomLayer, "P4_bone_1.png", kElbowCentre);
    for (engine::Sprite* bone : bonePieces) bone->setScale(1.1f);
    for (int i = 0; i < 4; ++i) skinPieces[i] = addHidden(zoomLayer, level_kit::numbered("P4_skin_%d.png", i + 1), kElbowCentre);
    skinPieces[3]->setPosition(level_kit::kParked);

    // The two short cuts' reveals, kept out of sight: the loosened pieces show the cuts.
    cutTimers[1] = makeBar("P4_skin_2.png", {0, 0}, {1, 0});
    cutTimers[0] = makeBar("P4_skin_3.png", {0, 0}, {1, 0});
    for (int i : {1, 0}) {
        cutTimers[i]->setPosition(level_kit::kParked);
        zoomLayer->addChild(cutTimers[i], 0);
    }

    for (int i = 0; i < kPins; ++i) {
        stitchPins[i] = addHidden(zoomLayer, "needle_pin.png", kStitchPins[i], 3);
        stitchPins[i]->setRotation(stitchRotation(i));
        if (i < kDots) {
            lineDots[i] = addHidden(zoomLayer, "P4_line_dot.png", kLineDots[i].at, 2);
            lineDots[i]->setAnchorPoint({0.5f, 1});
            lineDots[i]->setRotation(kLineDots[i].rotation);
        }
    }
}

// After the tray: its arrow over the drop place, and the crack, drawn above every tray node.
void Phase4_ElbowSurgeryView::buildTrayExtras() {
    trayArrow = addArrow(toolTray);
    crack = addHidden(panelLayer, "P4_crake.png", elbow::kCrackAt, 10000000);
    crack->setScale(-1, 1);

    for (int i = 0; i < kArrows; ++i) guideArrows[i] = arrows[i];
    guideArrows[kArrows] = trayArrow;
}
