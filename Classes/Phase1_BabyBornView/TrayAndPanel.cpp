// The baby level's tray and sub-panel: which tool comes next, the step zone
// each offer sets, what a finished or released tool does besides flying
// home, and what a variant or the OK does to the tool on the body.
#include "DragTool/LevelServices.h"
#include "HintAnimation.h"
#include "ParticleSetup.h"
#include "Phase1_BabyBornView.h"
#include "Phase1_BabyBornView/BabyData.h"
#include "VariantPickerDefs.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace {

// Runs the level between drags. CreatePanel builds the tray, remapTool settles which tool is
// offered, setUpStep moves targetZone for it, and completeStep and returnExtras add the effects of
// finishing or releasing a tool. For the syringe and scalpel a sub-panel comes in between:
// MenuSelector sends a choice to chooseVariant, which changes the tool's picture, and the OK to
// confirmSubPanel, which sets the tool's tray state to 1. returnExtras later reads that state to
// decide what a release means.
constexpr int kLongHint = 10000000;

}  // namespace

void Phase1_BabyBornView::CreatePanel() {
    // Has to come first, because the pours below are hung on the bottles that the tray hands out.
    tray.build();

    // The pours start stopped; each bottle's step starts and stops its own.
    auto addPour = [](engine::Sprite* bottle, const char* file, float dx) {
        engine::ParticleSystem* pour = level_kit::makeParticles(file);
        if (!bottle) return pour;
        const engine::Size s = bottle->getContentSize();
        // The point is in the bottle's own space, measured from its lower left corner: a bottle
        // 100 wide and 200 high with dx 10 pours from (60, 175), just under its top.
        pour->setPosition(s.width / 2 + dx, s.height - 25);
        pour->stopSystem();
        bottle->addChild(pour);
        return pour;
    };
    redPour = addPour(tray.tool(baby::kIodine), "RedLiquid.plist", 10);
    greenPour = addPour(tray.tool(baby::kGel), "GreenLiquid.plist", 0);
}

void Phase1_BabyBornView::setPanelTool(engine::Node*, int n) { drag.setPanelTool(n); }

// The retractor comes back twice: it closes the wound after the scissors, and
// the stapler follows its closing instead of the scissors.
drag_tool::Offer Phase1_BabyBornView::remapTool(int n) {
    // With both tools done and the stapler still to do, the stapler is offered whatever n was
    // asked for.
    if (tray.state(baby::kRetractor) == drag_tool::kDone && tray.state(baby::kScissors) == drag_tool::kDone &&
        tray.state(baby::kStapler) != drag_tool::kDone)
        n = baby::kStapler;
    // This test has the last word: it drops n and offers tool 0, for which setUpStep returns at
    // once, so the zone placed by rearmRetractor stays where it is.
    if (tray.state(baby::kRetractor) == 2 && tray.state(baby::kScissors) == drag_tool::kDone) {
        rearmRetractor();
        return {.n = 0, .dips = false};
    }
    return {.n = n};
}

void Phase1_BabyBornView::rearmRetractor() {
    tray.leave();
    engine::Sprite* retractor = tray.tool(baby::kRetractor);
    retractor->setOpacity(drag_tool::kOffered);
    // Only the position changes; the zone keeps the scale that the last setUpStep gave it.
    targetZone->setPosition(baby::kRearmZone);
    Hint->BlinkHint(retractor->getPosition() + baby::kOpeningHandFromRetractor);
}

void Phase1_BabyBornView::setUpStep(int n) {
    using namespace baby;
    // The range test also keeps n a valid index for kZones below.
    if (n < 1 || n > kFinale) return;  // a re-arm sets nothing more
    targetZone->setScale(kZones[n].scale);
    targetZone->setPosition(kZones[n].at);
    switch (n) {
    case kScalpel:
    case kStapler:
        // Both steps begin with no pin showing, whatever an earlier step revealed.
        for (engine::Sprite* pin : staplePins) pin->setOpacity(0);
        break;
    case kGel:
        // The stain moves from its place in the built scene to the zone the gel is aimed at.
        liquidStain->setPosition(kZones[n].at);
        break;
    case kFinale:
        setUpFinale();
        break;
    default:
        break;
    }
}

void Phase1_BabyBornView::setUpFinale() {
    using namespace baby;
    if (checkVocalOnce(15)) playVocal("YOU SUCCESSFULLY DONE DELIVER A BABY .mp3");
    Hint->OneWayHintAnimation(0.4f, kFinaleHintStart.x, kFinaleHintStart.y, kFinaleHintEnd.x, kFinaleHintEnd.y,
                              100000000, 1);
    babyState = 3;
    // Lifts the baby from z 1, where the belly skin covers it, to the front of zoomLayer.
    babySkeleton->setLocalZOrder(10000);
    babySkeleton->setScaleY(0.7f);
    // A MoveTo of 0 seconds is a jump, so the baby stays where it was for half a second, already
    // upright and in front, and then appears at kBabyWaiting.
    babySkeleton->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.5f), engine::MoveTo::create(0, kBabyWaiting)));
    // Uses the same track 1 as the looping "Cry", so it replaces that animation instead of playing
    // beside it.
    babySkeleton->setAnimation(1, "Normal", true);
    // The dip that setPanelTool began is cut short: the tray leaves for good.
    tray.leave();
}

void Phase1_BabyBornView::ToolComplete() { drag.ToolComplete(); }

void Phase1_BabyBornView::completeStep(int n) {
    using namespace baby;
    particle1->ResetParticle(false, kCompletions[n].burst, 0.3f, true);
    if (kCompletions[n].zoomOut) scheduleOnce(&Phase1_BabyBornView::ViewZoomOut, 1.5f);
    // The panel is refilled as soon as the marking is done, so it holds the cutter variants before
    // the scalpel needs them.
    if (n == kMarker) setSubPanelTexture(SubPanelCutter);
    if (n == kRetractor) tray.tool(n)->setAnchorPoint({0.5f, 0.3f});
}

void Phase1_BabyBornView::touchEndAction() { drag.touchEndAction(); }

// Decides by tray state what a release means. For the syringe and scalpel, state 1 comes from
// confirmSubPanel; a release at state 0 means no variant was confirmed, so the view zooms back
// out.
void Phase1_BabyBornView::returnExtras(int n) {
    using namespace baby;
    const int state = tray.state(n);
    engine::Sprite* tool = tray.tool(n);
    switch (n) {
    case kSyringe:
    case kStapler:
        if (state == 0) ViewZoomOut();
        break;
    case kScalpel:
        if (state == 0) {
            ViewZoomOut();
        } else if (state == 1) {
            // Released mid-cut, the scalpel goes back to where the cut stands.
            const engine::Vec2 zone = targetZone->getPosition();
            const engine::Sprite* lastMark = markLines[kSegments - 1];
            Hint->HideHint();
            Hint->OneWayHintAnimation(0, zone.x, zone.y - 80,
                                      lastMark->getPositionX() + lastMark->getContentSize().width,
                                      lastMark->getPositionY() - 80, kLongHint, 1);
            // The scalpel stays on the body instead of going home, so the cut can be taken up
            // again.
            tray.keepInPlace(n);
            // Half the width is added because a sprite is placed by its centre: a tool 120 wide
            // goes 60 to the right, which puts its left edge on the zone.
            tool->runAction(engine::MoveTo::create(
                0.5f, zoneInTray() + engine::Vec2{tool->getContentSize().width / 2, 0}));
        }
        break;
    case kRetractor:
        // The same pivot as completeStep sets, so the retractor sits alike whether it was finished
        // or just let go.
        tool->setAnchorPoint({0.5f, 0.3f});
        if (state == 1) tray.keepInPlace(n);
        break;
    default:
        break;
    }
}

// ---- the variant sub-panel ----

void Phase1_BabyBornView::CreateSubPanel() {
    // The build stops if the picker's variant count and the level's own kVariants drift apart.
    static_assert(pickers::kBabySubPanel.variants == kVariants);
    subPanelControl.build(this, pickers::kBabySubPanel.z, [this](engine::Ref* sender) { MenuSelector(sender); });
}

// kind is used directly as the index into kBabyFamilies, so the enum and that table must keep the
// same order.
void Phase1_BabyBornView::setSubPanelTexture(SubPanelFor kind) {
    subPanelControl.refill(kind, pickers::kBabyFamilies[kind]);
}

void Phase1_BabyBornView::MenuSelector(engine::Ref* sender) {
    subPanelControl.select(sender, isTouch, [this](int choice) { chooseVariant(choice); },
                           [this] { confirmSubPanel(); });
}

void Phase1_BabyBornView::chooseVariant(int choice) {
    // The tool parked on the body wears the chosen variant at once.
    using pickers::kBabyFamilies;
    // subPanelKind holds the family plus one, while kBabyFamilies is indexed by the plain family.
    // A value that matches neither branch changes no tool.
    if (subPanelKind == SubPanelInjection + 1) {
        tray.tool(baby::kSyringe)->setTexture(level_kit::numbered(kBabyFamilies[SubPanelInjection].look, choice));
    } else if (subPanelKind == SubPanelCutter + 1) {
        engine::Sprite* scalpel = tray.tool(baby::kScalpel);
        // The scalpel's turn is taken off so that the chosen picture shows upright.
        scalpel->setRotation(0);
        scalpel->setTexture(level_kit::numbered(kBabyFamilies[SubPanelCutter].look, choice));
    }
}

void Phase1_BabyBornView::confirmSubPanel() {
    holdTouchOFF(1.0f);
    if (subPanelKind == SubPanelInjection + 1) {
        engine::Sprite* syringe = tray.tool(baby::kSyringe);
        // From here on a release no longer zooms the view out, since returnExtras does so for the
        // syringe only at state 0.
        tray.setState(baby::kSyringe, 1);
        syringe->setOpacity(drag_tool::kOffered);
        const engine::Vec2 at = syringe->getPosition();
        // The hint strokes down and left onto the syringe: with the tool at (300, 400) it runs
        // from (360, 480) to (310, 410).
        Hint->OneWayHintAnimation(0, at.x + 60, at.y + 80, at.x + 10, at.y + 10, kLongHint, 1);
    } else if (subPanelKind == SubPanelCutter + 1) {
        tray.setState(baby::kScalpel, 1);
        tray.tool(baby::kScalpel)->setOpacity(drag_tool::kOffered);
        stepCounter = 0;
        const engine::Vec2 zone = targetZone->getPosition();
        const engine::Sprite* lastMark = markLines[baby::kSegments - 1];
        // The same stroke that returnExtras shows after a release mid-cut, 80 below the marks from
        // the zone to the right end of the last one; change the two together.
        Hint->OneWayHintAnimation(0, zone.x, zone.y - 80, lastMark->getPositionX() + lastMark->getContentSize().width,
                                  lastMark->getPositionY() - 80, kLongHint, 1);
    }
    // Runs for whatever kind was open, so the panel closes even if no tool matched.
    subPanelControl.slideOut();
}
