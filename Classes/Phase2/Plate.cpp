// The tool plate: one tool rides up at a time; a finished step sinks the
// plate, advances the step and brings the next tool 1.0 s later. Every plate
// and hand tool stands on the middle of its bottom edge.
#include "HintAnimation.h"
#include "Phase2.h"
#include "Phase2/KneeSupport.h"
#include "engine/core/Log.h"

namespace {
using engine::Vec2;

// What one step needs from the plate: the picture that rides on it, the picture dragged by the
// finger, and the height where each waits, in design units.
struct ToolRow {
    const char* panelImage;
    const char* handImage;
    float panelParkY;  // below the screen until the plate brings it
    float handParkY;
};

// Indexed by step; 17 is the level end and never rises.
constexpr ToolRow kTools[Phase2::kLevelEnd + 1] = {
    {"InjectionOnBody1.png", "InjectionOnBody1.png", -500, -500},
    {"Panel_Red_Bottal_withCap.png", "Panel_Red_Bottal.png", -500, -500},
    {"Cotton_scissor.png", "Cotton_scissor.png", -500, -500},
    {"Panel_Marker.png", "MarkerUse.png", -500, -500},
    {"Use_Cutter_1.png", "Use_Cutter_1.png", -500, -500},
    {"Panel_plaker.png", "Panel_plaker.png", -500, -500},
    {"Ph2_patella_rotator_Panel.png", "ph2_Move_patella_rotator.png", -500, -500},
    {"Plucker_Panel_1.png", "Plucker_Use_1_2.png", -500, -800},
    {"Ph2_Panel_metter.png", "Ph2_use_metter1.png", -500, -500},
    {"Ph2_Panel_electricalBoneSaw.png", "Ph2_use_electricalBoneSaw_1.png", -500, -500},
    {"Ph2_Bone_Top_Belt.png", "Ph2_Bone_Top_Belt.png", -500, -500},
    {"Ph2_Bone_Down_Belt.png", "Ph2_Bone_Down_Belt.png", -700, -700},
    {"Ph2_Bone_Down_Belt.png", "Ph2_Bone_Down_Belt.png", -700, -700},
    {"img-Hide.png", "img-Hide.png", -500, -500},
    {"Ph2_needle.png", "Ph2_Move_needle.png", -500, -500},
    {"Panel_Green_Bottal_WithCap.png", "Panel_Green_Bottal.png", -500, -500},
    {"Cotton_scissor.png", "Cotton_scissor.png", -500, -500},
    {"img-Hide.png", "img-Hide.png", -500, -500},
};

// Hand tools draw above the plate and the tools on it, and the plucker's second half draws above
// its first.
constexpr int kPlateZ = 6;
constexpr int kHandZ = 21;
constexpr int kTweezerHalfZ = 23;
constexpr float kPlateSeconds = 0.5f;
constexpr int kRotatorStep = 6;
constexpr int kUpperBeltStep = 10;

// The sprite already carries the screen factors as its scale, so `place` must be in screen units
// too. The caller adds it to the level.
engine::Sprite* plateSprite(const char* file, Vec2 place) {
    engine::Sprite* sprite = knee::makeSprite(file);
    sprite->setAnchorPoint({0.5f, 0});
    sprite->setPosition(place);
    return sprite;
}
}  // namespace

// The plate starts at the height Plat_Out later returns it to, so its first ride looks like the
// others.
void Phase2::Create_Plat() {
    toolTray = plateSprite("Panel_plate.png", knee::at(384, -500));
    addChild(toolTray, kPlateZ);
}

void Phase2::Create_Tools_Panel() {
    // The loop includes the level end, so index 17 has valid sprites as well and nothing that
    // indexes by step meets a null there.
    for (int t = 0; t <= kLevelEnd; ++t) {
        panelTool[t] = plateSprite(kTools[t].panelImage, knee::at(384, kTools[t].panelParkY));
        addChild(panelTool[t], kPlateZ);
        // One cap serves both bottles, steps 1 and 15. It stands at the bottle's neck on the
        // plate, hidden until a bottle is picked and the cap has to fly off.
        if (t == 1) {
            bottleCap = plateSprite("Panel_Bottal_Cap.png", knee::at(385, 107));
            bottleCap->setVisible(false);
            addChild(bottleCap, kPlateZ);
        }
    }
}

void Phase2::Create_Tools_Move() {
    for (int t = 0; t <= kLevelEnd; ++t) {
        handTool[t] = plateSprite(kTools[t].handImage, knee::at(384, kTools[t].handParkY));
        addChild(handTool[t], kHandZ);
        // The plucker's second half waits at the same -800 as the first, the hand height in row 7.
        if (t == 7) {
            tweezerHalf = plateSprite("Plucker_Use_1_1.png", knee::at(384, -800));
            addChild(tweezerHalf, kTweezerHalfZ);
        }
    }
    sander = plateSprite("Ph2_sander-off.png", knee::at(384, -500));
    addChild(sander, kHandZ);
    // Already in screen units: the first is where the syringe must arrive, the second where the
    // gel bottle must.
    dropTargets[0] = knee::at(484, 662);
    dropTargets[1] = knee::at(406, 565);
}

void Phase2::Plat_In() {
    engine::log("Current_Tool %d", currentTool);
    // Past the last step there is no tool to raise; the level's closing view follows instead and
    // the plate stays down.
    if (currentTool >= kLevelEnd) {
        scheduleOnce(&Phase2::Complete_View, 1.0f);
        return;
    }
    knee::playSfx("panel Entry & Exit.mp3");
    toolTray->runAction(engine::MoveTo::create(kPlateSeconds, knee::at(384, 0)));
    // The rotator rides 80 design units higher than the other tools.
    const float rideY = currentTool == kRotatorStep ? 100.0f : 20.0f;
    panelTool[currentTool]->runAction(engine::MoveTo::create(kPlateSeconds, knee::at(384, rideY)));
    Show_Hint_Pick(currentTool);
}

void Phase2::Plat_Out() {
    knee::playSfx("panel Entry & Exit.mp3");
    toolTray->runAction(engine::MoveTo::create(kPlateSeconds, knee::at(384, -500)));
    // Outside the steps the plate still sinks, but there is no tool to sink with it.
    if (currentTool >= 0 && currentTool < kSteps)
        panelTool[currentTool]->runAction(engine::MoveTo::create(kPlateSeconds, knee::at(384, -500)));
    // The sander works step 11: its last pass raises the step and comes back here.
    if (currentTool == kUpperBeltStep) return;
    // The old tool's move is started before the step is raised: at step 3, tool 3 sinks, the step
    // becomes 4 and Plat_In raises tool 4. Each finished step must therefore get here once; a
    // second call would skip a step.
    ++currentTool;
    // The plate needs 0.5 s to sink, which leaves it 0.5 s out of sight before it rises again.
    scheduleOnce(&Phase2::Plat_In, 1.0f);
}

void Phase2::View_Zoom_In() { zoomLayer->runAction(engine::ScaleTo::create(0.5f, 1.3f)); }

// Both zooms go to a fixed scale and not by a factor, so zooming out when nothing is zoomed, as
// releaseTool does for many tools, changes nothing.
void Phase2::View_Zoom_Out() { zoomLayer->runAction(engine::ScaleTo::create(0.5f, 1.0f)); }
