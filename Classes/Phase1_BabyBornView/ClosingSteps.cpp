// The end: six staple pins under the blinking alarm, then the gel and the
// second cotton (the bottle and cotton steps), then the baby, upright again,
// is carried to its mother and the level celebrates.
#include <algorithm>

#include "DragTool/LevelServices.h"
#include "HintAnimation.h"
#include "ParticleSetup.h"
#include "Phase1_BabyBornView.h"
#include "Phase1_BabyBornView/BabyData.h"
#include "SettingPanel.h"
#include "engine/Engine.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonAnimation.h"

// ---- 8: the stapler ----

void Phase1_BabyBornView::pickStapler() {
    if (tray.state(baby::kStapler) != 0) return;
    // The alarm comes back with the stitching instruction, once.
    if (checkVocalOnce(14)) {
        setRedEffect();
        playVocal("PUT SOME STITCHES .mp3");
    }
    level_kit::playEffect("tap button.mp3");
    for (int j = 0; j < baby::kPins; ++j) {
        if (staplePins[j]->getOpacity() != 0) continue;
        guideArrows[j]->setScale(0.5f);
        guideArrows[j]->setPosition(staplePins[j]->getPosition());
    }
    ViewZoomIn();
}

void Phase1_BabyBornView::moveStapler() {
    engine::Sprite* stapler = tray.tool(baby::kStapler);
    for (int j = 0; j < baby::kPins; ++j) {
        engine::Sprite* pin = staplePins[j];
        // A pin still growing cannot be stapled again.
        if (meets(pin) && pin->getOpacity() != 255 && pin->getNumberOfRunningActions() == 0) {
            level_kit::playEffect("Stapler Use.mp3");
            drag_tool::parkArrow(guideArrows[j]);
            drag_tool::clackStapler(stapler);
            drag_tool::popUp(pin);
            drag_tool::spurtBlood(zoomLayer, pin->getPosition(), 5);
        }
        // A started pin shows from the next frame, so the last one counts on the move after it.
        const auto stapled = std::count_if(std::begin(staplePins), std::end(staplePins),
                                           [](const engine::Sprite* p) { return p->getOpacity() == 255; });
        if (stapled == baby::kPins) {
            toolNo = baby::kStapler;
            currentTool = 0;
            stopRedEffect();
            ToolComplete();
            holdTouchOFF(2);
            return;
        }
    }
}

// ---- the baby to its mother ----

// While the baby is carried the move is the baby's: no tool is in hand.
bool Phase1_BabyBornView::carryBaby() {
    if (babyState != 5) return false;
    moveLayerDummy(zoomPoint);
    babySkeleton->setPosition(zoomPoint - engine::Vec2{0, baby::kBabyHangs});
    if (meetsZone()) deliverBaby();
    return true;
}

// Let go before its mother, the carried baby goes back to wait.
void Phase1_BabyBornView::releaseScenery() {
    if (babyState == 5) dropBaby();
}

void Phase1_BabyBornView::dropBaby() {
    using namespace baby;
    guideArrows[0]->setOpacity(0);
    babyState = 3;
    babySkeleton->runAction(engine::MoveTo::create(0.5f, kBabyWaiting));
    Hint->OneWayHintAnimation(0.4f, kFinaleHintStart.x, kFinaleHintStart.y, kFinaleHintEnd.x, kFinaleHintEnd.y,
                              100000000, 1);
}

void Phase1_BabyBornView::deliverBaby() {
    const bool odd = (engine().random().next() & 1u) != 0;
    if (checkVocalOnce(17))
        playVocal(odd ? "YOU DID A GREAT JOB WELL DONE .mp3" : "WOW LOOK AT A MAMMA SHE IS SO HAPPY WITH A BABY .mp3");
    Hint->HideHint();
    drag_tool::parkArrow(guideArrows[0]);
    particle1->ResetParticle(true, {0, 0}, 0.2f, true);
    setting1->OpenSettingPanel();
    // Reported as the pulse first shows, on the next frame.
    setting1->runAction(engine::CallFunc::create([] { engine::log("the home button pulses"); }));
    babyState = 10;

    // The dimmed backdrop takes every touch that lands on it: the whole screen.
    engine::MenuItemImage* cover = engine::MenuItemImage::create("Common_Back_BG.png", "Common_Back_BG.png");
    if (!cover) cover = engine::MenuItemImage::create("", "");
    cover->setColor({80, 80, 80});
    backdrop = engine::Menu::createWithItem(cover);
    backdrop->setPosition(baby::kScreenCentre);
    addChild(backdrop, 10000);

    finaleSkeleton = level_kit::makeSkeleton("Phase_1.json", "Phase_1.atlas");
    finaleSkeleton->setPosition(baby::kFinaleAt);
    addChild(finaleSkeleton, 10000);
    finaleSkeleton->setAnimation(1, "Animation", true);
}
