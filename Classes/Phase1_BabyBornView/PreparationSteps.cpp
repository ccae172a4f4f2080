// The preparation: the injection, the iodine pour, the cotton rub, the marker
// and the cut (tools 1 to 5); the gel and the second cotton reuse the pour
// and the rub (tools 9 and 10).
#include <algorithm>

#include "DragTool/LevelServices.h"
#include "HintAnimation.h"
#include "Phase1_BabyBornView.h"
#include "Phase1_BabyBornView/BabyData.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

namespace {

constexpr const char* kTapSound = "tap button.mp3";

void playEffect(const char* file) { level_kit::playEffect(file); }

// A tool placed on the body lies with its left edge on the zone point.
engine::Vec2 besideZone(engine::Vec2 zoneInTray, const engine::Sprite* tool) {
    return zoneInTray + engine::Vec2{tool->getContentSize().width / 2, 0};
}

}  // namespace

// ---- 1: the injection ----

void Phase1_BabyBornView::pickSyringe() {
    engine::Sprite* syringe = tray.tool(baby::kSyringe);
    const int state = tray.state(baby::kSyringe);
    if (state == 0) {
        if (checkVocalOnce(1)) playVocal("USE AN INJECTION .mp3");
        syringe->setTexture(level_kit::numbered("InjectionOnBody%d.png", subPanelChoice));
        playEffect(kTapSound);
        guideArrows[0]->setPosition(targetZone->getPosition());
        ViewZoomIn();
    } else if (state == 1) {
        stopRedEffect();
        playEffect("Injection.mp3");
        tray.setState(baby::kSyringe, drag_tool::kDone);
        syringe->setTexture(level_kit::numbered("InjectionOnBody%d_1.png", subPanelChoice));
        finishTool(baby::kSyringe);
    }
}

void Phase1_BabyBornView::moveSyringe() {
    if (tray.state(baby::kSyringe) != 0 || !meetsZone()) return;
    engine::Sprite* syringe = tray.tool(baby::kSyringe);
    drag_tool::parkArrow(guideArrows[0]);
    syringe->setPosition(besideZone(zoneInTray(), syringe));
    syringe->setOpacity(drag_tool::kPlaced);
    currentTool = 0;
    holdTouchOFF(1);
    subPanelControl.slideIn();
}

// ---- 2 and 9: the bottles ----

void Phase1_BabyBornView::pickBottle(int n) {
    if (n == baby::kIodine) {
        if (checkVocalOnce(2)) playVocal("apply the iodine.mp3");
    } else if (checkVocalOnce(3)) {
        playVocal("APPLY SOME GEL .mp3");
    }
    playEffect(kTapSound);
    guideArrows[0]->setPosition(targetZone->getPosition());
}

void Phase1_BabyBornView::moveBottle(int n) {
    if (!meetsZone()) return;
    engine::Sprite* bottle = tray.tool(n);
    drag_tool::parkArrow(guideArrows[0]);
    bottle->setPosition(baby::kPouredBottleAt);
    bottle->setOpacity(drag_tool::kPlaced);
    // The pour is bound to this bottle now, whatever toolNo holds when it runs.
    drag_tool::tipAndPour(bottle, {0, 80}, [this, n] { startParticles(n); }, [this, n] { stopParticles(n); });

    float wait = 0.85f;
    if (n == baby::kGel) {
        // The gel grows from nothing, 50 below where its offer put the stain.
        liquidStain->setTexture("P1_liquid_2.png");
        liquidStain->setScale(0);
        liquidStain->setPosition(liquidStain->getPosition() - engine::Vec2{0, 50});
        wait = 0.7f;
    }
    liquidStain->runAction(engine::Sequence::create(
        engine::DelayTime::create(wait), engine::FadeTo::create(0.1f, 255), engine::ScaleTo::create(2.5f, 0.7f),
        engine::CallFunc::create([this, n] {
            toolNo = n;
            ToolComplete();
        })));
    toolNo = n;
    currentTool = 0;
    holdTouchOFF(4);
}

// ---- 3 and 10: the cottons ----

void Phase1_BabyBornView::pickCotton(int n) {
    if (n == baby::kRedCotton) {
        if (checkVocalOnce(5)) playVocal("USE SOME COTTON .mp3");
    } else if (checkVocalOnce(6)) {
        playVocal("USE COTTON TO SPREAD IT EVENLY .mp3");
    }
    playEffect(kTapSound);
    Hint->RoundHint1(targetZone->getPosition(), 0, 0.7f);
}

void Phase1_BabyBornView::rubCotton(int n) {
    if (!meets(liquidStain) || liquidStain->getOpacity() < 10) return;
    if (n == baby::kRedCotton && checkVocalOnce(16)) playVocal("SPREAD THE GEL PROPERLY .mp3");
    playSfx("cotton rub.mp3");
    // Rubbing also spreads the stain towards its full size.
    if (drag_tool::rubAway(liquidStain, tray.cap(n))) {
        finishTool(n);
        holdTouchOFF(2);
    }
}

// ---- 4: the marker ----

void Phase1_BabyBornView::pickMarker() {
    if (checkVocalOnce(4)) playVocal("MAKE A MARK .mp3");
    playEffect(kTapSound);
    for (int k = 0; k < baby::kSegments; ++k) {
        if (markLines[k]->getOpacity() != 0) continue;
        engine::Sprite* arrow = guideArrows[k];
        arrow->setScale(0.5f);
        arrow->stopAllActions();
        arrow->setRotation(-200);
        drag_tool::bob(arrow, {20, 10});
        arrow->setPosition(markLines[k]->getPosition() + engine::Vec2{20, 0});
    }
}

void Phase1_BabyBornView::moveMarker() {
    for (int n = 0; n < baby::kSegments; ++n) {
        engine::Sprite* segment = markLines[n];
        if (meets(segment) && segment->getOpacity() != 255) {
            playEffect("Marker pen.mp3");
            drag_tool::parkArrow(guideArrows[n]);
            // The line grows from its left end.
            drag_tool::drawLine(segment);
        }
        // A started segment shows from the next frame, so the last one counts on the move after it.
        const auto drawn = std::count_if(std::begin(markLines), std::end(markLines),
                                         [](const engine::Sprite* s) { return s->getOpacity() == 255; });
        if (drawn == baby::kSegments) {
            finishTool(baby::kMarker);
            holdTouchOFF(2);
            return;
        }
    }
}

// ---- 5: the scalpel ----

void Phase1_BabyBornView::pickScalpel() {
    playEffect(kTapSound);
    if (tray.state(baby::kScalpel) != 0) {
        if (checkVocalOnce(8)) playVocal("CUT IT WITH THE KNIFE.mp3");
        return;
    }
    if (checkVocalOnce(7)) playVocal("NOW CUT IT .mp3");
    guideArrows[0]->setPosition(targetZone->getPosition());
    ViewZoomIn();
}

void Phase1_BabyBornView::moveScalpel() {
    using namespace baby;
    engine::Sprite* scalpel = tray.tool(kScalpel);
    const int state = tray.state(kScalpel);
    if (state == 0 && meetsZone()) {
        drag_tool::parkArrow(guideArrows[0]);
        scalpel->setPosition(besideZone(zoneInTray(), scalpel));
        scalpel->setRotation(-20);
        scalpel->setOpacity(drag_tool::kPlaced);
        currentTool = 0;
        holdTouchOFF(1);
        subPanelControl.slideIn();
        return;
    }
    // The zone hops along the cut and waits for the blade before it hops again.
    if (state != 1 || targetZone->getNumberOfRunningActions() > 0 || !meetsZone()) return;
    playEffect("Knife.mp3");
    drag_tool::spurtBlood(zoomLayer, targetZone->getPosition(), 5);

    stepCounter += kCutHopCounter;
    const int hop = std::clamp(stepCounter / kCutHopCounter, 0, static_cast<int>(std::size(kCutPath)) - 1);
    targetZone->runAction(engine::MoveTo::create(0.5f, kCutPath[hop]));
    drag_tool::raiseProgress(cutLine, kCutPercentPerHop, 0.5f);

    if (stepCounter > kCutDoneAbove) {
        drag_tool::fillProgress(cutLine);
        stepCounter = 0;
        finishTool(kScalpel);
        // The drawn mark gives way to the cut.
        for (engine::Sprite* segment : markLines) segment->setOpacity(0);
    }
}
