// The shoulder level's scene, built once by init: what every step later shows
// starts hidden (opacity 0 or above the screen). Equal z children draw in the
// order added, so the order here is the picture's.
#include "DragTool/LevelServices.h"
#include "Phase7_ShoulderView.h"
#include "Phase7_ShoulderView/ShoulderData.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

namespace {

using level_kit::addSprite;

// Opacity 0 leaves the node in the tree at its final place, so a later step reveals it by opacity
// alone. For dots and pins that opacity is also the progress record.
engine::Sprite* addHidden(engine::Node* parent, const std::string& picture, engine::Vec2 at, int z) {
    engine::Sprite* s = addSprite(parent, picture, at, z);
    s->setOpacity(0);
    return s;
}

}  // namespace

void Phase7_ShoulderView::buildScene() {
    using namespace shoulder;

    engine::ParticleSystem* ambient = level_kit::makeParticles("PhaseCoomonParticle.plist");
    ambient->setPosition(kScreenCentre);
    addChild(ambient, 500);

    redOverlay = addHidden(this, "Screen_Red.png", kScreenCentre, 5);
    setRedEffect();

    progressBar = drag_tool::addProgressBar(this, progressFrame, kProgressAway, 10);

    // Tool numbers start at 1, so slot 0 is left unset. tightenScrew reads its hint's end from
    // here.
    for (int n = 1; n <= kTrayTools; ++n) toolTargets[n] = kHintEnd;

    buildZoomLayer();
}

void Phase7_ShoulderView::buildZoomLayer() {
    using namespace shoulder;

    zoomLayer = drag_tool::addZoomLayer(this);
    zoomScaleX = zoomScaleY = 1.0f;
    drag_tool::addGuideArrows(zoomLayer, std::span(arrows).first(kArrows));

    background = addSprite(zoomLayer, "P7_ipad.png", kScreenCentre, 0);
    drag_tool::addTipAndZone(zoomLayer, layerDummy, targetZone);

    // At z 3 the line covers the wound (0) and the marker dots (2); the pins share z 3 but are
    // added later, so they draw over it.
    cutLine = level_kit::makeBar("P7_End_1.png");
    cutLine->setPosition(kWoundAt);
    zoomLayer->addChild(cutLine, 3);
    for (int k = 0; k < kPins; ++k) cutPercents[k] = kCutPercents[k];

    buildBody();
}

void Phase7_ShoulderView::buildBody() {
    using namespace shoulder;

    // Shares z 0 with the background and must be added after it, or the background would cover the
    // opened wound.
    woundImage = addHidden(zoomLayer, "P7_start_1.png", kWoundAt, 0);
    for (int k = 0; k < 3; ++k) {
        engine::Sprite* part = addHidden(zoomLayer, level_kit::numbered("P7_%d.png", k + 1), kClawPartsAt[k], 5);
        part->setRotation(90);
        part->setFlippedY(true);
        clawParts[k] = part;
    }
    // Entry count - 1 belongs to claw count: the first tap raises stepCounter to 2 and moves the
    // hooks to entry 1.
    for (int k = 0; k < kClawCounts; ++k) {
        clawPointsA[k] = kClawPointsA[k];
        clawPointsB[k] = kClawPointsB[k];
    }

    stain = addHidden(zoomLayer, "P7_Liquid.png", kStainAt, 5);
    stain->setScale(0.1f);
    crackedBone = addHidden(zoomLayer, "P7_CrackBone.png", kCrackedBoneAt, 0);

    // One array holds two runs: head starts in 0 to 4, holes in 5 to 9. Hole 2 fills entry 2 with
    // (394, 622) and entry 7 with (427, 682).
    for (int k = 0; k < kScrews; ++k) {
        screwPoints[k] = kHoles[k].headStart;
        screwPoints[k + kScrews] = kHoles[k].hole;
    }
    // These starting places go unseen in the drill step: tightenScrew moves the heads to their
    // final places before fading one in.
    for (int k = 0; k < kScrews; ++k) screwHeads[k] = addHidden(zoomLayer, "P7_close-scrue.png", screwPoints[k], 12);

    // Each of the first five pins is followed by its dot, so they draw interleaved.
    for (int k = 0; k < kPins; ++k) {
        // stitch counts a pin as sewn only at opacity 255, so each must start below that.
        stitchPins[k] = addHidden(zoomLayer, "needle_pin.png", kStitchPins[k], 3);
        stitchPins[k]->setRotation(-70);
        if (k < kDots) {
            markDots[k] = addHidden(zoomLayer, "DrawLine1.png", kMarkDots[k], 2);
            // Anchored at the middle of its left edge, the picture extends rightwards from the
            // dot's place.
            markDots[k]->setAnchorPoint({0, 0.5f});
        }
    }
}
