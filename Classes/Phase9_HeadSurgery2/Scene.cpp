// The second head level's scene, built once by init before the first tool
// rides in: what the steps later show starts hidden (opacity 0, scale 0, 0
// percent, above the screen or parked). Equal z children draw in the order
// added, so the order here is the picture's.
#include "DragTool/LevelServices.h"
#include "Phase9_HeadSurgery2.h"
#include "Phase9_HeadSurgery2/Head2Data.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"

namespace {

// Builds the node tree in two stages: buildScene hangs the backdrop, alarm and progress bar on the
// scene itself, calls buildZoomLayer for the patient and what is drawn on him, then adds a panel
// layer for arrows and hand-held tools. The pointers are kept in members that the step code later
// fades, scales, moves or retextures. A sprite made by addHidden shows only once its opacity is
// raised, while one left at scale 0 has to be scaled up.
engine::Sprite* addHidden(engine::Node* parent, const std::string& picture, engine::Vec2 at, int z) {
    engine::Sprite* s = level_kit::addSprite(parent, picture, at, z);
    s->setOpacity(0);
    return s;
}

}  // namespace

void Phase9_HeadSurgery2::buildScene() {
    using namespace head2;

    background = level_kit::addSprite(this, "P9_bg_image.png", kScreenCentre, 0);
    level_kit::addParticles(this, "PhaseCoomonParticle.plist", kScreenCentre, 500);
    // Transparent until the alarm blinks it over the whole patient view.
    redAlarm = addHidden(this, "Screen_Red.png", kScreenCentre, 5);
    progressBar = drag_tool::addProgressBar(this, progressFrame, kProgressAway, 10);

    buildZoomLayer();

    panelLayer = engine::Layer::create();
    addChild(panelLayer, 11);
    for (engine::Sprite*& arrow : markerArrows) {
        arrow = level_kit::makeSprite("V3_Arow.png");
        arrow->setAnchorPoint({0.5f, 0});
        arrow->setPosition(level_kit::kParked);
        panelLayer->addChild(arrow, 4);
        drag_tool::bob(arrow, {0, 20});
    }
    // At z 1000 the two copies cover the arrows at z 4. They stay parked until movePanelTools puts
    // them under the finger and scales the tray's own picture to 0.
    movingTrimmer = level_kit::addSprite(panelLayer, "Move_trimmer.png", level_kit::kParked, 1000);
    movingTrimmer->setAnchorPoint({0.2f, 0.8f});
    movingLaser = level_kit::addSprite(panelLayer, "MoveLazer.png", level_kit::kParked, 1000);
    movingLaser->setAnchorPoint({0.5f, 0.7f});
}

void Phase9_HeadSurgery2::buildZoomLayer() {
    using namespace head2;

    zoomLayer = drag_tool::addZoomLayer(this);
    zoomScaleX = zoomScaleY = 1.0f;
    // The steps intersect the bounding boxes of these two directly, which is meaningful only while
    // both share one parent's space.
    drag_tool::addTipAndZone(zoomLayer, layerDummy, targetZone);
    // Beneath the opaque background: it is only ever drawn into the hair.
    eraserBrush = level_kit::addSprite(this, "MovePoint.png", kScreenCentre, -1);
    patient = level_kit::addSprite(zoomLayer, "p9_character.png", kScreenCentre, 0);
    buildHair();

    for (int i = 0; i < head_steps::kCutLines; ++i) {
        const Bar& cut = kCutLineBars[i];
        incisionLines[i] = level_kit::addBar(zoomLayer, level_kit::numbered("BrownLine%d.png", i + 1), kLinesAt,
                                             cut.midpoint, cut.rate, 49);
        // Drill lines share the cut lines' loop, so kDrillLines must not exceed kCutLines, or the
        // last ones would never be built.
        if (i >= head_steps::kDrillLines) continue;
        const Bar& drill = kDrillLineBars[i];
        drillLines[i] = level_kit::addBar(zoomLayer, level_kit::numbered("Driilline%d.png", i + 1), kLinesAt,
                                          drill.midpoint, drill.rate, 49);
    }

    // rubbed reads opacity 0 as the gel being gone, but the stain starts at 0 too, so opacity
    // alone cannot tell wiped from not yet applied.
    iodineStain = addHidden(zoomLayer, "P3_liquid_1.png", kStainAt, 50);
    iodineStain->setScale(0.1f);
    for (int i = 0; i < head_steps::kMarks; ++i) {
        markerLines[i] = addHidden(zoomLayer, level_kit::numbered("MarkerLines%d.png", i + 1), kMarksAt[i], 50);
        markerLines[i]->setScale(0.5f);
    }
    skinFlaps[0] = addHidden(zoomLayer, "SkinPart1.png", kSkinAt, 50);
    skinFlaps[1] = addHidden(zoomLayer, "SkinPart1.png", kSkinAt, 48);
    cutPart = addHidden(zoomLayer, "Cut_part1.png", kSkinAt, 47);
    // Added after the second flap at the same z 48, the injuries draw over it, yet under the first
    // flap at 50. The laser shrinks index 0, the spray changes index 1.
    smallInjuries[0] = addHidden(zoomLayer, "V9_Smallinjury1.png", kFirstInjuryAt, 48);
    smallInjuries[1] = addHidden(zoomLayer, "V9_Smallinjury2.png", kSecondInjuryAt, 48);
    for (engine::Sprite* injury : smallInjuries) injury->setScale(0.5f);
    for (int i = 0; i < head_steps::kStitches; ++i) {
        stitchSprites[i] = addHidden(zoomLayer, level_kit::numbered("Phase3_Niddle%d.png", i + 1), kStitchesAt, 50);
        stitchPoints[i] = kStitchPoints[i];
    }
    plateStitch = level_kit::addSprite(zoomLayer, "V3_stich.png", kPlateStitchAt, 50);
    plateStitch->setScale(0);
    plateStitch->setRotation(10);
    for (int i = 0; i < head_steps::kHoles; ++i) {
        boltHoles[i] = level_kit::addSprite(zoomLayer, "V3_hole.png", kHolesAt[i], 50);
        boltHoles[i]->setScale(0);
    }
}
