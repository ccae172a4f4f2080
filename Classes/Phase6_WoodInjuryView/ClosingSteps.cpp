// The branch removal and the closing: the forceps pull the branch out and
// the blood shows, the cotton wipes the three spots, seven staples, the
// retractor's closing taps and nineteen stitches (tools 7 to 10, and the
// retractor's second use).
#include <algorithm>

#include "DragTool/LevelServices.h"
#include "HintAnimation.h"
#include "Phase6_WoodInjuryView.h"
#include "Phase6_WoodInjuryView/StomachData.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

namespace {

constexpr const char* kTapSound = "tap button.mp3";

void playEffect(const char* file) { level_kit::playEffect(file); }

// An arrow that wobbles towards the staple or stitch it points at.
void pointAt(engine::Sprite* arrow, engine::Vec2 at, float scale) {
    arrow->stopAllActions();
    arrow->setPosition(at);
    arrow->setScale(scale);
    arrow->setRotation(-110);
    drag_tool::bob(arrow, {-10, 10});
}

}  // namespace

// ---- 7: the forceps pull the branch out ----

void Phase6_WoodInjuryView::pickForceps() {
    checkAndPlayVocalOnce(7, "PULL THE BRANCH OUT .mp3");
    playEffect(kTapSound);
    arrows[0]->setPosition(stomach::kForcepsArrowAt);
    arrows[0]->setOpacity(255);
}

void Phase6_WoodInjuryView::moveForceps() {
    using namespace stomach;
    if (tray.state(kForceps) != 0 || !meetsZone()) return;
    tray.setState(kForceps, 1);
    drag_tool::parkArrow(arrows[0]);
    if (engine::Sprite* shadow = tray.shadow(kForceps)) shadow->setScale(0);
    // They turn over the branch and open; half a second later they hold it.
    engine::Animation* open = engine::Animation::create();
    open->addSpriteFrameWithFile("P6_open.png");
    open->setDelayPerUnit(0.5f);
    tray.tool(kForceps)->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(0.5f, kForcepsOverBranch), engine::RotateTo::create(0.5f, -180),
                              engine::Animate::create(open)),
        engine::CallFunc::create([this] { setWoodInjury(); }), engine::DelayTime::create(0.5f),
        engine::CallFunc::create([this] { finishTool(kForceps); })));
    holdTouchOFF(3.0f);
    toolNo = kForceps;
    currentTool = 0;
}

// The branch leaves the belly in the forceps' jaws, and the blood shows.
void Phase6_WoodInjuryView::setWoodInjury() {
    using namespace stomach;
    playEffect("put in plate.mp3");
    if (branch) branch->removeFromParent();
    branch = level_kit::makeSprite("P6_wood.png");
    branch->setPosition(kBranchInForceps);
    branch->setRotation(120);
    branch->setScale(1.0f);
    tray.tool(kForceps)->addChild(branch, -1);
    for (engine::Sprite* spot : bloodSpots) spot->setOpacity(255);
}

// ---- 8: the cotton wipes the blood ----

void Phase6_WoodInjuryView::pickBloodCotton() {
    checkAndPlayVocalOnce(8, "WIPE THE BLOOD WITH THE COTTON .mp3");
    playEffect(kTapSound);
    for (int k = 0; k < stomach::kBloodSpots; ++k) {
        if (bloodSpots[k]->getOpacity() == 0) continue;
        arrows[k]->setPosition(bloodSpots[k]->getPosition());
        arrows[k]->setOpacity(255);
    }
}

void Phase6_WoodInjuryView::wipeBlood() {
    using namespace stomach;
    engine::Sprite* tip = tray.cap(kBloodCotton);
    int wiped = 0;
    for (int k = 0; k < kBloodSpots; ++k) {
        engine::Sprite* spot = bloodSpots[k];
        if (meets(spot) && spot->getOpacity() > 10) {
            playSfx("cotton rub.mp3");
            // The tip reddens up to 250, then shows full.
            if (tip && tip->getOpacity() <= 249) {
                tip->setOpacity(static_cast<std::uint8_t>(tip->getOpacity() + 2));
                if (tip->getOpacity() > 250) tip->setOpacity(255);
            }
            drag_tool::parkArrow(arrows[k]);
            const int left = spot->getOpacity() - 5;
            spot->setOpacity(static_cast<std::uint8_t>(left <= 29 ? 0 : left));
        }
        if (spot->getOpacity() == 0) ++wiped;
        if (wiped == kBloodSpots) finishTool(kBloodCotton);
    }
}

// ---- 9: the stapler ----

void Phase6_WoodInjuryView::pickStapler() {
    using namespace stomach;
    if (tray.state(kStapler) != 0) return;
    checkAndPlayVocalOnce(9, "TAKE SOME STITCHES .mp3");
    playEffect(kTapSound);
    for (int k = 0; k < kStaples; ++k)
        if (staplePins[k]->getOpacity() == 0) pointAt(arrows[k], staplePins[k]->getPosition(), 0.6f);
    ViewZoomIn();
}

void Phase6_WoodInjuryView::moveStapler() {
    using namespace stomach;
    engine::Sprite* stapler = tray.tool(kStapler);
    const int set = setMetPins({staplePins, kStaples}, [stapler] {
        playEffect("Stapler Use.mp3");
        drag_tool::clackStapler(stapler);
    });
    if (set == kStaples) {
        finishTool(kStapler);
        holdTouchOFF(2.0f);
    }
}

// ---- the retractor closes the gap ----

void Phase6_WoodInjuryView::closeGap() {
    using namespace stomach;
    // As in the opening: a refused tap leaves nothing in hand.
    if (progressRuns()) {
        currentTool = 0;
        return;
    }
    playEffect("Skin pull With Claw.mp3");
    gapIndex = std::max(gapIndex - 1, kGapClosed);
    woundSkin->setTexture(level_kit::numbered("P6_outer%d.png", gapIndex));
    placeGapFlaps(gapIndex);
    Hint6->BlinkHint(flapHintPoint());
    const float p = progressBar->getPercentage();
    progressBar->runAction(engine::ProgressFromTo::create(0.1f, p, p + 20));
    if (gapIndex <= kGapHidesStaples) {
        for (int k = 0; k < kStaples; ++k) {
            staplePins[k]->setOpacity(0);
            staplePins[k]->setPosition(level_kit::kParked);
        }
        branchWound->setOpacity(0);
        WoundReveal->setOpacity(0);
    }
    if (gapIndex <= kGapClosed) {
        tray.tool(kRetractor)->setScale(1.0f);
        fillProgress();
        Hint6->HideHint();
        for (engine::Sprite* flap : gapFlaps) flap->setOpacity(0);
        toolNo = kRetractor;
        ToolComplete();
        slideProgressAway();
    }
    currentTool = 0;
}

// ---- 10: the needle ----

void Phase6_WoodInjuryView::pickNeedle() {
    using namespace stomach;
    if (tray.state(kNeedle) != 0) return;
    checkAndPlayVocalOnce(10, "STITCH IT BACK PROPERLY .mp3");
    playEffect(kTapSound);
    for (int j = 0; j < kStitches; ++j)
        if (stitchPins[j]->getOpacity() == 0) pointAt(arrows[j], stitchPins[j]->getPosition(), 0.5f);
}

void Phase6_WoodInjuryView::moveNeedle() {
    using namespace stomach;
    engine::Sprite* needle = tray.tool(kNeedle);
    const int made = setMetPins({stitchPins, kStitches}, [this, needle] {
        // 5 % a stitch, counted by the stitches made: two made in one move, or
        // one while the last fill still runs, each add their share.
        const auto started = std::count_if(std::begin(stitchPins), std::begin(stitchPins) + kStitches,
                                           [](const engine::Sprite* pin) {
                                               return pin->getOpacity() == 255 || pin->getNumberOfRunningActions() > 0;
                                           });
        const float to = 5.0f * static_cast<float>(started + 1);
        progressBar->runAction(engine::ProgressFromTo::create(0.1f, progressBar->getPercentage(), to));
        playEffect("stitches.mp3");
        if (needle->getNumberOfRunningActions() == 0)
            needle->runAction(
                engine::Sequence::create(engine::RotateTo::create(0.1f, 20), engine::RotateTo::create(0.1f, 0)));
    });
    if (made == kStitches) {
        fillProgress();
        finishTool(kNeedle);
        holdTouchOFF(2.0f);
        slideProgressAway();
    }
}

// Every open staple or stitch the tip meets is set, with the step's own
// effects, its arrow parked and a spurt of blood. The count is of those
// already set: one set in this move turns opaque on the next frame, so the
// step ends on the move after its last pin.
int Phase6_WoodInjuryView::setMetPins(std::span<engine::Sprite*> pins, const std::function<void()>& onSet) {
    int set = 0;
    for (std::size_t k = 0; k < pins.size(); ++k) {
        engine::Sprite* pin = pins[k];
        if (meets(pin) && pin->getOpacity() != 255 && pin->getNumberOfRunningActions() == 0) {
            onSet();
            drag_tool::parkArrow(arrows[k]);
            pin->runAction(engine::Sequence::create(engine::FadeTo::create(0, 255), engine::ScaleTo::create(0, 0),
                                                    engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1.0f))));
            drag_tool::spurtBlood(zoomLayer, pin->getPosition(), 5);
        }
        if (pin->getOpacity() == 255) ++set;
    }
    return set;
}
