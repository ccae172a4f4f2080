// The head level's scene, built once by init before the first tool rides
// in: what the steps later show starts hidden (opacity 0, scale 0, 0 percent,
// above the screen or parked). Equal z children draw in the order added, so
// the order here is the picture's.
#include "DragTool/LevelServices.h"
#include "Phase3_HeadSurgery.h"
#include "Phase3_HeadSurgery/HeadData.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"

namespace {

// The position is in the parent's own coordinates. Callers use the returned sprite to scale, tint
// or hide it further.
engine::Sprite* addSprite(engine::Node* parent, const std::string& picture, engine::Vec2 at, int z) {
    engine::Sprite* s = level_kit::makeSprite(picture);
    s->setPosition(at);
    parent->addChild(s, z);
    return s;
}

// At 0 percent the bar shows nothing although it is visible and opaque; a step reveals it by
// raising the percentage. The midpoint sets where the fill starts and the rate sets the axis it
// grows along.
engine::ProgressTimer* addBar(engine::Node* parent, const std::string& picture, engine::Vec2 at, int z,
                              head::Bar bar) {
    engine::ProgressTimer* timer = engine::ProgressTimer::create(level_kit::makeSprite(picture));
    timer->setType(engine::ProgressTimer::Type::Bar);
    timer->setMidpoint(bar.midpoint);
    timer->setBarChangeRate(bar.rate);
    timer->setPercentage(0);
    timer->setPosition(at);
    parent->addChild(timer, z);
    return timer;
}

engine::Sprite* addHidden(engine::Node* parent, const std::string& picture, engine::Vec2 at, int z) {
    engine::Sprite* s = addSprite(parent, picture, at, z);
    s->setOpacity(0);
    return s;
}

}  // namespace

// The backdrop must be added before buildZoomLayer runs: both sit at z 0, so the other way round
// the backdrop would cover the patient. The progress frame and the panel layer are not children of
// the zoom layer, so they keep their size while it scales.
void Phase3_HeadSurgery::buildScene() {
    using namespace head;

    engine::ParticleSystem* ambient = level_kit::makeParticles("PhaseCoomonParticle.plist");
    ambient->setPosition(kScreenCentre);
    addChild(ambient, 500);

    backdrop = addSprite(this, "phase3_headsurgery.png", kScreenCentre, 0);
    backdrop->setColor({80, 80, 80});

    progressFrame = addSprite(this, "ProgerssBar_1.png", kProgressAway, 10);
    const engine::Size frame = progressFrame->getContentSize();
    // A child of the frame, so it moves along with it and is placed in the frame's coordinates: a
    // frame 200 by 40 puts it at {94, 20}.
    progressBar = addBar(progressFrame, "ProgerssBar_2.png", {frame.width / 2 - 6, frame.height / 2}, 3,
                         {{0, 1}, {1, 0}});

    buildZoomLayer();

    panelLayer = engine::Layer::create();
    addChild(panelLayer, 11);
    for (engine::Sprite*& arrow : guideArrows) {
        arrow = level_kit::makeSprite("V3_Arow.png");
        // Anchored at the bottom middle, so a position given later is where the arrow's lower end
        // stands.
        arrow->setAnchorPoint({0.5f, 0});
        arrow->setPosition(level_kit::kParked);
        panelLayer->addChild(arrow, 4);
        drag_tool::bob(arrow, {0, 20});
    }

    sirenRunner = engine::Node::create();
    sirenRunner->setVisible(false);
    addChild(sirenRunner);
}

// Steps compare bounding boxes, which are in the parent's coordinates. The tip marker, the zones
// and the parts they are tested against must therefore share this layer as parent.
void Phase3_HeadSurgery::buildZoomLayer() {
    using namespace head;

    zoomLayer = engine::Layer::create();
    addChild(zoomLayer, 0);
    // Zoomed in for the first second, then to rest.
    zoomLayer->setScale(1.2f);
    zoomLayer->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::ScaleTo::create(1.0f, 1.0f)));
    // This is the resting scale, stored while the layer still stands at 1.2; the action above gets
    // there after two seconds.
    zoomBaseScaleX = zoomBaseScaleY = 1.0f;

    layerDummy = addSprite(zoomLayer, "MovePoint.png", kScreenCentre, 1000);
    layerDummy->setVisible(false);
    targetZone = addSprite(zoomLayer, "MovePoint.png", kScreenCentre, 1000);
    // Scaling widens the hit area: a picture 20 wide gives a box 100 wide. Being invisible does
    // not change the box.
    targetZone->setScale(5);
    targetZone->setVisible(false);
    for (engine::Sprite*& zone : poolZones) {
        zone = addSprite(zoomLayer, "MovePoint.png", kScreenCentre, 1000);
        zone->setScale(5);
        zone->setVisible(false);
    }
    patientBody = addSprite(zoomLayer, "P3_body.png", kScreenCentre, 0);

    // One loop lays the cut lines, the drill lines and the pools in turn.
    for (int i = 0; i < head_steps::kCutLines; ++i) {
        cutLines[i] = addBar(zoomLayer, level_kit::numbered("BrownLine%d.png", i + 1), kLinesAt, 49, kCutLineBars[i]);
        // Pools share the drill lines' bound, so kPools must not exceed kDrillLines, or the zone
        // loop below would read a pool that was not made here.
        if (i >= head_steps::kDrillLines) continue;
        drillLines[i] =
            addBar(zoomLayer, level_kit::numbered("Driilline%d.png", i + 1), kLinesAt, 49, kDrillLineBars[i]);
        bloodPools[i] = addSprite(zoomLayer, level_kit::numbered("blood_%d.png", i + 1), kPoolsAt[i], 49);
        bloodPools[i]->setScale(0);
    }
    // The zones waited at the screen centre until the pools existed. moveSucker parks a zone once
    // its pool is sucked, so that pool is not counted twice.
    for (int i = 0; i < kPools; ++i) poolZones[i]->setPosition(bloodPools[i]->getPosition());

    liquidStain = addHidden(zoomLayer, "P3_liquid_1.png", kStainAt, 50);
    liquidStain->setScale(0.1f);
    for (int i = 0; i < head_steps::kMarks; ++i) {
        markerLines[i] = addHidden(zoomLayer, level_kit::numbered("MarkerLines%d.png", i + 1), kMarksAt[i], 50);
        markerLines[i]->setScale(0.5f);
    }
    skinPiece1 = addHidden(zoomLayer, "SkinPart1.png", kSkinAt, 50);
    skinPiece2 = addHidden(zoomLayer, "SkinPart1.png", kSkinAt, 48);
    // Drawn under both skin pieces and the lines. tapProblem ignores it until its opacity is
    // exactly 255.
    problemSprite = addHidden(zoomLayer, "Cut_part1.png", kSkinAt, 47);
    for (int i = 0; i < head_steps::kStitches; ++i) {
        stitchImages[i] = addHidden(zoomLayer, level_kit::numbered("Phase3_Niddle%d.png", i + 1), kStitchesAt, 50);
        stitchPoints[i] = kStitchPoints[i];
    }
    plateStitch = addSprite(zoomLayer, "V3_stich.png", kPlateStitchAt, 50);
    plateStitch->setScale(0);
    plateStitch->setRotation(10);
    for (int i = 0; i < head_steps::kHoles; ++i) {
        // Same z as the plate stitch but added later, so the holes draw over it.
        plateHoles[i] = addSprite(zoomLayer, "V3_hole.png", kHolesAt[i], 50);
        plateHoles[i]->setScale(0);
    }
}
