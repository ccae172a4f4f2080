// The stomach level's scene, built once by init: what every step later shows
// starts hidden (opacity 0, parked or above the screen). Equal z children
// draw in the order added, so the order here is the picture's.
#include <algorithm>

#include "DragTool/LevelServices.h"
#include "Phase6_WoodInjuryView.h"
#include "Phase6_WoodInjuryView/StomachData.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

namespace {

engine::Sprite* addSprite(engine::Node* parent, const std::string& picture, engine::Vec2 at, int z) {
    engine::Sprite* s = level_kit::makeSprite(picture);
    s->setPosition(at);
    parent->addChild(s, z);
    return s;
}

// Hidden here means opacity 0 and still visible to the engine. The steps read that opacity as
// state: the stapler and the needle point arrows at pins still at 0, and a blood spot back at 0
// counts as wiped.
engine::Sprite* addHidden(engine::Node* parent, const std::string& picture, engine::Vec2 at, int z) {
    engine::Sprite* s = addSprite(parent, picture, at, z);
    s->setOpacity(0);
    return s;
}

}  // namespace

void Phase6_WoodInjuryView::buildScene() {
    using namespace stomach;

    // A one-shot sparkle as the level opens; it goes once it has died away.
    engine::ParticleSystem* sparkle = level_kit::makeParticles("PhaseCoomonParticle.plist");
    sparkle->setPosition(kScreenCentre);
    sparkle->setAutoRemoveOnFinish(true);
    addChild(sparkle, 500);

    // Depth 5 puts the red over the zoom layer, added at the default depth, and under the progress
    // frame at 10.
    redAlarm = addSprite(this, "Screen_Red.png", kScreenCentre, 5);
    setRedEffect();

    buildProgressBar();
    buildZoomLayer();
}

void Phase6_WoodInjuryView::buildProgressBar() {
    progressFrame = addSprite(this, "ProgerssBar_1.png", stomach::kProgressAway, 10);
    progressBar = engine::ProgressTimer::create(level_kit::makeSprite("ProgerssBar_2.png"));
    progressBar->setType(engine::ProgressTimer::Type::Bar);
    // Fills from the left edge, whole in height.
    progressBar->setMidpoint({0, 1});
    progressBar->setBarChangeRate({1, 0});
    progressBar->setPercentage(0);
    const engine::Size frame = progressFrame->getContentSize();
    progressBar->setPosition(frame.width / 2, frame.height / 2);
    // As a child of the frame the bar moves with it, so sliding the frame is enough.
    progressFrame->addChild(progressBar, 3);
}

void Phase6_WoodInjuryView::buildZoomLayer() {
    using namespace stomach;

    zoomLayer = engine::Layer::create();
    addChild(zoomLayer);
    zoomLayer->setScale(1.2f);
    zoomLayer->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::ScaleTo::create(1.0f, 1.0f)));
    // The base is the scale the layer settles at after two seconds, not the 1.2 it opens with.
    zoomBaseX = zoomBaseY = 1.0f;

    // Staple k and stitch k both borrow arrow k, so there must be at least as many arrows as
    // stitches, and no more than kSlots. They wait parked but lit: the injection step just moves
    // one into place.
    for (int k = 0; k < kArrows; ++k) {
        engine::Sprite* arrow = addSprite(zoomLayer, "Arow.png", level_kit::kParked, 1000000);
        arrow->setAnchorPoint({0, 0.5f});
        arrow->setRotation(-90);
        drag_tool::bob(arrow, {0, 20});
        arrows[k] = arrow;
    }

    background = addSprite(zoomLayer, "P6_ipad.png", kScreenCentre, 0);
    layerDummy = addSprite(zoomLayer, "MovePoint.png", kScreenCentre, 1000);
    layerDummy->setVisible(false);
    targetZone = addSprite(zoomLayer, "MovePoint.png", kScreenCentre, 1000);
    targetZone->setScale(5);
    targetZone->setVisible(false);

    // The cut uncovers the opened skin from the top down.
    WoundReveal = engine::ProgressTimer::create(level_kit::makeSprite("P6_outer1.png"));
    WoundReveal->setType(engine::ProgressTimer::Type::Bar);
    WoundReveal->setMidpoint({0, 1});
    WoundReveal->setBarChangeRate({0, 1});
    // The cut adds 4 a step and ends on the first one that starts above 85: from 10, the twentieth
    // starts at 86 and runs to 100.
    WoundReveal->setPercentage(10);
    WoundReveal->setPosition(kWoundAt);
    zoomLayer->addChild(WoundReveal, 3);
    // Same picture and place as the reveal, so the retractor step can park that one and light this
    // one without a jump.
    woundSkin = addHidden(zoomLayer, "P6_outer1.png", kWoundAt, 0);

    gapCentre = kGapCentre;
    for (int k = 0; k < 3; ++k) {
        gapFlaps[k] = addHidden(zoomLayer, level_kit::numbered("P6_%d.png", k + 1), {}, 3);
        bloodSpots[k] = addHidden(zoomLayer, level_kit::numbered("P6_blood%d.png", k + 1), {}, 5);
    }
    for (int k = 0; k < kBloodSpots; ++k) bloodSpots[k]->setPosition(kBloodSpotsAt[k]);
    bloodSpots[2]->setRotation(-10);
    // The copy runs to the end of the table, which must not hold more than the five entries of
    // GapOffsets. It comes before the pieces are first placed.
    std::copy(std::begin(kGapOffsets), std::end(kGapOffsets), std::begin(GapOffsets));
    gapFlaps[0]->setPositionY(gapCentre.y + 100);
    gapFlaps[1]->setPositionY(gapCentre.y);
    gapFlaps[2]->setPositionY(gapCentre.y);
    placeGapFlaps(1);

    stain = addHidden(zoomLayer, "P6_oil.png", kStainAt, 5);
    // Pouring the iodine grows it from this to 0.7.
    stain->setScale(0.1f);
    // This sprite lasts until the forceps close: setWoodInjury removes it and hangs a new one on
    // the tool.
    branch = addSprite(zoomLayer, "P6_wood.png", kBranchAt, 20);
    branchWound = addSprite(zoomLayer, "P6_injurywood.png", kBranchWoundAt, 2);

    // One loop makes both kinds, so kStaples must not exceed kStitches, or the placing below would
    // meet null pins.
    for (int k = 0; k < kStitches; ++k) {
        stitchPins[k] = addHidden(zoomLayer, "needle_pin.png", {}, 50);
        stitchPins[k]->setRotation(15);
        if (k < kStaples) {
            staplePins[k] = addHidden(zoomLayer, "Pin.png", {}, 3);
            staplePins[k]->setRotation(-40);
        }
    }
    for (int k = 0; k < kStitches; ++k) stitchPins[k]->setPosition(kStitchesAt[k]);
    for (int k = 0; k < kStaples; ++k) staplePins[k]->setPosition(kStaplesAt[k]);

    // Its height also sets the cut's stride: the zone moves down by an eighteenth of the height
    // less 130.
    cutGuide = addHidden(zoomLayer, "P6_outer0.png", woundSkin->getPosition() + kCutGuideFromWound, 50);
}
