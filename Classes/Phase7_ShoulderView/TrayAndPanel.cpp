// The shoulder level's tray and sub-panel: the tools' extras in the tray,
// the step zone each offer sets, the level's end, what a finished or released
// tool does besides flying home, the screw drill's spin, and what a variant or
// the OK does to the tool on the body.
#include "DragTool/LevelServices.h"
#include "HintAnimation.h"
#include "LocalZOrderAction.h"
#include "ParticleSetup.h"
#include "Phase7_ShoulderView.h"
#include "Phase7_ShoulderView/ShoulderData.h"
#include "SettingPanel.h"
#include "SoundAction.h"
#include "VariantPickerDefs.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

namespace {

constexpr int kLongHint = 10000000;

}  // namespace

void Phase7_ShoulderView::CreatePanel() {
    using namespace shoulder;
    tray.build();

    // The marker's cap starts behind the tray, turned; its shadow is a dark copy of the marker.
    if (engine::Sprite* cap = tray.cap(kMarker)) {
        cap->setPosition(kTraySunk);
        cap->setRotation(45);
        cap->setLocalZOrder(-4);
    }
    if (engine::Sprite* shadow = tray.shadow(kMarker)) {
        shadow->setOpacity(150);
        shadow->setColor({0, 0, 0});
    }

    // The pour starts stopped; the bottle's step starts and stops it.
    pourParticles = level_kit::makeParticles("RedLiquid.plist");
    if (engine::Sprite* bottle = tray.tool(kBottle)) {
        const engine::Size s = bottle->getContentSize();
        pourParticles->setPosition(s.width / 2, s.height - 25);
        bottle->addChild(pourParticles);
    }
    pourParticles->stopSystem();
}

void Phase7_ShoulderView::setPanelTool(engine::Node*, int n) { drag.setPanelTool(n); }

void Phase7_ShoulderView::setUpStep(int n) {
    using namespace shoulder;
    if (n < 0 || n > kLevelEnd) return;
    targetZone->setScale(kZones[n].scale);
    if (kZones[n].placed) targetZone->setPosition(kZones[n].at);
    switch (n) {
    case kCutter:
        setSubPanelTexture(SubPanelCutter7);
        break;
    case kNeedle:
        progressBar->setPercentage(0);
        moveProgressFrame(kProgressShown, false);
        break;
    case kLevelEnd:
        endLevel();
        break;
    default:
        break;
    }
}

void Phase7_ShoulderView::endLevel() {
    checkAndPlayVocalOnce(12, "THE SURGERY IS SUCCESSFUL YOU DID A GREAT JOB .mp3");
    // The dip that setPanelTool began is cut short: the tray leaves for good.
    tray.leave();
    setting7->OpenSettingPanel();
    particle7->ResetParticle(true, {0, 0}, 0.1f, true);
}

void Phase7_ShoulderView::moveProgressFrame(engine::Vec2 to, bool backOut) {
    engine::FiniteAction* move = engine::MoveTo::create(0.7f, to);
    progressFrame->runAction(backOut ? static_cast<engine::FiniteAction*>(engine::EaseBackOut::create(move))
                                     : engine::EaseBackIn::create(move));
}

void Phase7_ShoulderView::ToolComplete() { drag.ToolComplete(); }

void Phase7_ShoulderView::completeStep(int n) {
    using namespace shoulder;
    particle7->ResetParticle(false, kBurstAt, 0.3f, true);
    switch (n) {
    case kInjection:
    case kCotton:
        scheduleOnce(&Phase7_ShoulderView::ViewZoomOut, 1.5f);
        break;
    case kCuttingDrill: {
        // The cut-out piece drops into the tray and sinks with it.
        const engine::Vec2 inTray = trayPoint + kBoneInTray;
        crackedBone->runAction(engine::Sequence::create(
            engine::DelayTime::create(0.4f), engine::MoveTo::create(0.5f, inTray), LocalZOrderAction::create(1),
            SoundAction::create("put in plate.mp3", 0.2f, 0), engine::DelayTime::create(0.3f),
            engine::EaseBackIn::create(engine::MoveTo::create(0.5f, {inTray.x, kTraySunk.y})),
            engine::FadeTo::create(0, drag_tool::kIdle)));
        break;
    }
    case kPlate: {
        // The plate stays on the shoulder; the screws come half a second later.
        engine::Sprite* plate = tray.tool(kPlate);
        plate->stopAllActions();
        plate->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::CallFunc::create([this] {
                                                      setPanelTool(this, kFirstScrew);
                                                  })));
        break;
    }
    default:
        break;
    }
}

void Phase7_ShoulderView::touchEndAction() { drag.touchEndAction(); }

void Phase7_ShoulderView::returnExtras(int n) {
    using namespace shoulder;
    const int state = tray.state(n);
    switch (n) {
    case kInjection:
    case kCotton:
        if (state == 0) ViewZoomOut();
        break;
    case kCutter:
        if (state == 1) {
            // Its variant chosen, the cutter waits beside the cut for the next go.
            engine::Sprite* cutter = tray.tool(n);
            const engine::Vec2 zone = targetZone->getPosition();
            const engine::Vec2 lastPin = stitchPins[kPins - 1]->getPosition();
            Hint7->HideHint();
            Hint7->OneWayHintAnimation(0, zone.x, zone.y - 80, lastPin.x, lastPin.y - 80, kLongHint, 1);
            tray.keepInPlace(n);
            const engine::Vec2 world = zoneInWorld();
            cutter->runAction(
                engine::MoveTo::create(0.5f, {world.x + cutter->getContentSize().width / 2, world.y - 150}));
        }
        break;
    default:
        break;
    }
}

void Phase7_ShoulderView::SkrewMachineAnimation() {
    engine::Sprite* drill = tray.tool(shoulder::kScrewDrill);
    if (!drill) return;
    engine::Animation* spin = engine::Animation::create();
    for (int frame = 0; frame < 11; ++frame) spin->addSpriteFrameWithFile(frame % 2 == 0 ? "P7_Drill2.png" : "P7_Drill1.png");
    spin->setDelayPerUnit(0.1f);
    drill->runAction(engine::Animate::create(spin));
    level_kit::playEffect("drill.mp3");
}

// ---- the variant sub-panel ----

void Phase7_ShoulderView::CreateSubPanel() {
    static_assert(pickers::kShoulderSubPanel.variants == kVariants);
    subPanelControl.build(this, pickers::kShoulderSubPanel.z, [this](engine::Ref* sender) { MenuSelector(sender); });
}

void Phase7_ShoulderView::setSubPanelTexture(SubPanelFor7 kind) {
    subPanelControl.refill(kind, pickers::kShoulderFamilies[kind]);
}

void Phase7_ShoulderView::MenuSelector(engine::Ref* sender) {
    subPanelControl.select(sender, isTouch, [this](int choice) { chooseVariant(choice); },
                           [this] { confirmSubPanel(); });
}

// A touch above the open strip confirms the shown variant, as OK does but silently.
void Phase7_ShoulderView::confirmTouch() {
    if (subPanelControl.confirmsTouch(touchPoint)) confirmSubPanel();
}

// The tool on the body wears the chosen look at once; only its texture
// changes, so it keeps the rectangle of its first picture.
void Phase7_ShoulderView::chooseVariant(int choice) {
    using pickers::kShoulderFamilies;
    if (subPanelKind == SubPanelInjection7 + 1)
        tray.tool(shoulder::kInjection)->exchangeTexture(level_kit::numbered(kShoulderFamilies[SubPanelInjection7].look, choice));
    else if (subPanelKind == SubPanelCutter7 + 1)
        tray.tool(shoulder::kCutter)->exchangeTexture(level_kit::numbered(kShoulderFamilies[SubPanelCutter7].look, choice));
}

void Phase7_ShoulderView::confirmSubPanel() {
    using namespace shoulder;
    holdTouchOFF(1.0f);
    if (subPanelKind == SubPanelInjection7 + 1) {
        engine::Sprite* injection = tray.tool(kInjection);
        tray.setState(kInjection, 1);
        injection->setOpacity(drag_tool::kOffered);
        const engine::Vec2 at = injection->getPosition();
        Hint7->HideHint();
        Hint7->OneWayHintAnimation(0, at.x + 60, at.y + 60, at.x + 10, at.y + 10, kLongHint, 1);
    } else if (subPanelKind == SubPanelCutter7 + 1) {
        tray.setState(kCutter, 1);
        tray.tool(kCutter)->setOpacity(drag_tool::kOffered);
        const engine::Vec2 zone = targetZone->getPosition();
        const engine::Vec2 lastPin = stitchPins[kPins - 1]->getPosition();
        Hint7->HideHint();
        Hint7->OneWayHintAnimation(0, zone.x + 20, zone.y - 80, lastPin.x, lastPin.y - 80, kLongHint, 1);
    }
    subPanelControl.slideOut();
}
