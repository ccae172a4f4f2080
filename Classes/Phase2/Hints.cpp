// The knee level's hints: a drag hand from the plate to each step's place,
// what to do there once the tool is in hand, and the cutter's stroke. Each
// Show_ call clears every overlay first, so one step's hints show at a time.
// The tap arrows are placed but stay hidden, as the overlay keeps them.
#include "HintAnimation.h"
#include "Phase2.h"
#include "Phase2/KneeSupport.h"

namespace {
using engine::Vec2;
using knee::sx;
using knee::sy;

constexpr int kForever = 2147483647;

struct PickHint {
    bool shown;
    float x, y;
};

constexpr PickHint kPickHints[Phase2::kLastStep + 1] = {
    {true, 473, 642}, {true, 440, 573}, {true, 399, 540}, {true, 358, 772}, {true, 358, 772}, {true, 390, 513},
    {true, 406, 543}, {true, 401, 544}, {true, 392, 542}, {true, 545, 625}, {true, 378, 545}, {false, 0, 0},
    {true, 365, 472}, {false, 0, 0},    {true, 375, 541}, {true, 375, 541}, {true, 375, 541},
};

enum class DestKind { None, BodyTap, ScreenTap, BodyRound, MarkTaps, StitchTaps };

struct DestHint {
    DestKind kind;
    float x, y;
};

constexpr DestHint kDestHints[Phase2::kLastStep + 1] = {
    {DestKind::BodyTap, 484, 662},   {DestKind::BodyTap, 406, 565},   {DestKind::BodyRound, 389, 487},
    {DestKind::MarkTaps, 0, 0},      {DestKind::BodyTap, 358, 772},   {DestKind::BodyTap, 384, 501},
    {DestKind::BodyTap, 404, 555},   {DestKind::BodyTap, 401, 544},   {DestKind::BodyTap, 392, 542},
    {DestKind::ScreenTap, 545, 625}, {DestKind::ScreenTap, 378, 505}, {DestKind::None, 0, 0},
    {DestKind::ScreenTap, 365, 472}, {DestKind::None, 0, 0},          {DestKind::StitchTaps, 0, 0},
    {DestKind::BodyTap, 365, 472},   {DestKind::BodyRound, 365, 472},
};

constexpr float kTapArrowDown = 180;
constexpr float kTapArrowSide = 90;
constexpr float kRoundScale = 0.6f;
constexpr int kClosingStep = 13;
}  // namespace

void Phase2::Show_Hint_Pick(int step) {
    Hide_All_Hint();
    if (step == kClosingStep) {
        // The closing is armed here: a tap on the rotator left on the knee starts it.
        woundCloseState = 1;
        blurImage->runAction(engine::Sequence::create(engine::FadeOut::create(1.0f)));
        screenHint->BlinkHint(knee::at(144, 630), 0.0f);
        return;
    }
    if (step < 0 || step > kLastStep || !kPickHints[step].shown) return;
    const Vec2 from = knee::at(380, 97);
    const Vec2 to = knee::at(kPickHints[step].x, kPickHints[step].y);
    screenHint->OneWayHintAnimation(1.0f, from.x, from.y, to.x, to.y, kForever, 2);
}

void Phase2::Show_Hint_dest(int step) {
    Hide_All_Hint();
    if (step < 0 || step > kLastStep) return;
    const DestHint& row = kDestHints[step];
    const Vec2 point = knee::at(row.x, row.y);
    switch (row.kind) {
    case DestKind::None: break;
    case DestKind::BodyTap: bodyHint->ShowTapHintArrow(point, kTapArrowDown, 0); break;
    case DestKind::ScreenTap: screenHint->ShowTapHintArrow(point, kTapArrowDown, 0); break;
    case DestKind::BodyRound: bodyHint->RoundHint1(point, 0, kRoundScale); break;
    case DestKind::MarkTaps:
        // A marked point lies parked, so its arrow lands off screen.
        for (int i = 0; i < kMarks; ++i) {
            markHints[i]->stopAllActions();
            markHints[i]->ShowTapHintArrow(markPoints[i], kTapArrowSide, 0);
        }
        break;
    case DestKind::StitchTaps:
        for (int i = 0; i < kStitches; ++i) {
            if (stitches[i]->getOpacity() != 255) continue;
            stitchHints[i]->stopAllActions();
            stitchHints[i]->ShowTapHintArrow(stitches[i]->getPosition(), kTapArrowSide, 0);
        }
        break;
    }
}

void Phase2::Hide_All_Hint() {
    for (HintAnimation* hint : {screenHint, bodyHint}) {
        hint->HideArrowHint();
        hint->HideHint();
        hint->HideRoundHint();
        hint->HideRoundHint1();
    }
    for (HintAnimation* hint : markHints) {
        hint->HideArrowHint();
        hint->HideHint();
        hint->HideRoundHint();
    }
    for (HintAnimation* hint : stitchHints) {
        hint->HideArrowHint();
        hint->HideHint();
        hint->HideRoundHint();
    }
}

// The cutting step runs at zoom 1.0, where the level layer's and the zoomed
// layer's coordinates agree, so the cutter's place serves on the body.
void Phase2::Show_Cutter_Hint() {
    const Vec2 p = handTool[currentTool]->getPosition();
    bodyHint->OneWayHintAnimation(0, p.x - 30 * sx(), p.y - 50 * sy(), p.x + 20 * sx(), 217 * sy(), kForever, 2);
}
