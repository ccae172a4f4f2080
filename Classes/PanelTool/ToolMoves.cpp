// The shared pick-up, drag and release of a panel-tool row, and the tray
// sprites the rows are made of.
#include "HintAnimation.h"
#include "LevelKit.h"
#include "LocalZOrderAction.h"
#include "PanelTool/GuideArrows.h"
#include "PanelTool/Motions.h"
#include "PanelTool/ToolTable.h"
#include "TipProbe.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

#include <algorithm>

namespace panel_tool {

namespace {

// The axes are set apart, so one may change while kKeep leaves the other alone.
void sizeTip(engine::Sprite* tip, float x, float y) {
    if (x != kKeep) tip->setScaleX(x);
    if (y != kKeep) tip->setScaleY(y);
}

void downwardArrow(const Stage& stage, engine::Vec2 at) { setAero(at, 1.0f, -90, stage.zoomLayer, *stage.arrowTag); }

}  // namespace

void tapSound() { level_kit::playEffect("tap button.mp3"); }

void runHint(HintAnimation* hint, const Hint& h) {
    // Keep leaves at once, so hideFirst has no effect with it.
    if (h.kind == Hint::Kind::Keep) return;
    if (h.hideFirst || h.kind == Hint::Kind::Hide) hint->HideHint();
    if (h.kind == Hint::Kind::Drag) hint->OneWayHintAnimation(0.5f, h.from.x, h.from.y, h.to.x, h.to.y, 25555, 1);
    if (h.kind == Hint::Kind::Blink) hint->BlinkHint(h.from);
}

// Turns a tool at rest into a held one: its motion, shadow, cap, tip size, hint, zoom and arrows
// each change only as the rules or the parts present ask. sendHome is the way back.
void pickUpParts(const Stage& stage, const ToolParts& parts, const ToolRules& rules) {
    const PickUp& up = rules.up;
    if (up.arrowFirst) {
        downwardArrow(stage, *up.arrowFirst);
        stage.hint->HideHint();
    }
    engine::Sprite* tool = parts.tool;
    // A motion still running would pull the tool against the pulse or the finger.
    if (up.pulses || up.toFinger) tool->stopAllActions();
    if (up.toFinger) {
        // Under the finger at once, not at the first move.
        if (up.trayZ) tool->getParent()->reorderChild(tool, *up.trayZ);
        // This reads the level's stored points, so the touch must have been taken into them before
        // the pick-up.
        tool->setPosition(rules.drag.held.of(stage.points()));
    }
    if (up.pulses) tool->runAction(pulse(up.peak, up.rest));
    if (parts.shadow) {
        // Hiding alone is not enough: a delayed show left by sendHome could bring the shadow back
        // under a held tool.
        parts.shadow->stopAllActions();
        parts.shadow->setVisible(false);
    }
    sizeTip(stage.layerDummy, up.tipX, up.tipY);
    if (up.hint.lowered) stage.lowerHint();
    switch (up.hint.kind) {
        case PickHint::Kind::Keep:
            break;
        case PickHint::Kind::Hide:
            stage.hint->HideHint();
            break;
        case PickHint::Kind::Blink:
            stage.hint->HideHint();
            stage.hint->BlinkHint(up.hint.at);
            break;
        case PickHint::Kind::Round:
            stage.hint->HideHint();
            // A rule with the round hint needs a target among the parts, since its position is
            // read here without a test.
            stage.hint->RoundHint1(parts.target->getPosition(), 0, 0.4f);
            break;
    }
    if (up.zoom.on) zoomIn(stage.zoomLayer, up.zoom.anchor, up.zoom.scale, up.zoom.dx);
    if (parts.cap) {
        // The cap is stopped even when it has no jump to make, which also ends a jump home still
        // under way.
        parts.cap->stopAllActions();
        if (up.cap.jumps) parts.cap->runAction(engine::JumpTo::create(0.2f, up.cap.to, up.cap.height, 1));
    }
    if (up.arrow) {
        // The newest arrow bears the tag one below the counter, so the new arrow takes its place
        // instead of joining it.
        removeArrow(stage.zoomLayer, *stage.arrowTag - 1);
        downwardArrow(stage, *up.arrow);
    }
}

// Runs on the stored points, so they must be fresh for each move. The tool and its partner share
// one place, while the tip has its own and is what the steps' meeting tests look at.
void placeHeld(const Stage& stage, const ToolParts& parts, const Drag& drag) {
    const TouchPoints points = stage.points();
    engine::Vec2 held = drag.held.of(points);
    // Only the drawn tool is held down; the tip is worked out from the points again and may go
    // higher.
    if (drag.heldMaxY) held.y = std::min(held.y, *drag.heldMaxY);
    parts.tool->setPosition(held);
    if (parts.partner) parts.partner->setPosition(held);
    engine::Vec2 tip = drag.tip.of(points);
    if (drag.tipLessHalfHeld) {
        // This is the size before scaling: a tool of 100 by 60 shifts the tip by 50 and 30
        // whatever its scale.
        const engine::Size size = parts.tool->getContentSize();
        tip -= engine::Vec2{size.width / 2, size.height / 2};
    }
    // This sets both axes on each move, so it overrides the tip size given at the pick-up.
    if (drag.tipScale != kKeep) stage.layerDummy->setScale(drag.tipScale);
    stage.layerDummy->setPosition(tip);
    TipProbe::report(parts.tool, stage.layerDummy);
}

// Undoes a pick-up when the step is not finished. It does not shut the gate itself, but opens it
// at the end of the tool's way home, so a gate shut at the release stays shut for that 0.5 s.
void sendHome(const Stage& stage, const ToolParts& parts, const ToolRules& rules) {
    const Release& back = rules.back;
    HintAnimation* hint = stage.hint;
    if (back.hidesRingFirst) hint->HideRoundHint1();
    // This arrow hangs on the tray layer; the two other removals further down work on the body
    // layer.
    if (back.arrows == Arrows::NewestInTray) removeArrow(stage.panelLayer, *stage.arrowTag - 1);
    // 0 stands for no change here, so a rule cannot use it to empty the hand.
    if (back.modeAfter != 0) *stage.currentTool = back.modeAfter;

    engine::Sprite* tool = parts.tool;
    const engine::Vec2 home = back.home.value_or(rules.tray.offer);
    if (back.unturns) tool->setRotation(0);
    tool->stopAllActions();
    std::vector<engine::FiniteAction*> way = {homeTo(home, back.scale)};
    // The hide comes before the gate opens, so touches are let in only once the tool is out of
    // view.
    if (back.hidesAtHome) way.push_back(engine::Hide::create());
    way.push_back(stage.callTouchOn());
    tool->runAction(engine::Sequence::create(way));
    if (parts.partner) {
        // Only the tool's own arrival opens the gate.
        parts.partner->stopAllActions();
        parts.partner->runAction(homeTo(home, back.scale));
    }
    if (parts.shadow) showAfter(parts.shadow, 0.5f);
    if (parts.cap) {
        parts.cap->stopAllActions();
        // A jump height above 0 needs a cap offer, which is read without a test. With height 0 the
        // cap stays where the stop left it.
        if (back.capHeight > 0)
            parts.cap->runAction(engine::Sequence::create(
                engine::JumpTo::create(0.5f, *rules.tray.capOffer, back.capHeight, 1), LocalZOrderAction::create(1)));
    }
    if (parts.reveal) parts.reveal->runAction(afterDelay(0.5f, engine::Show::create()));
    if (back.raisesHint) stage.raiseHint();
    if (back.zoom.on) zoomBack(stage.zoomLayer, back.zoom.anchor, back.zoom.moveBack);
    if (back.arrows == Arrows::Newest) removeArrow(stage.zoomLayer, *stage.arrowTag - 1);
    if (back.arrows == Arrows::All) clearArrows(stage.zoomLayer, *stage.arrowTag);
    sizeTip(stage.layerDummy, back.tipX, back.tipY);
    runHint(hint, back.hint);
}

// Without a park of its own a part goes far off to the side at the same height: an offer at x 400
// parks at x 400000. An offer at x 0 would not move at all, so it needs an explicit park.
engine::Vec2 parkOf(engine::Vec2 offer, const std::optional<engine::Vec2>& park) {
    return park.value_or(engine::Vec2{offer.x * 1000, offer.y});
}

// With neither an offer nor a park for the cap this gives (0, 0).
engine::Vec2 capParkOf(const Tray& tray) { return parkOf(tray.capOffer.value_or(engine::Vec2{}), tray.capPark); }

void parkParts(const ToolParts& parts, const Tray& tray) {
    const engine::Vec2 park = parkOf(tray.offer, tray.park);
    if (parts.shadow) parts.shadow->setPosition(parkOf(tray.shadowOffer, tray.shadowPark));
    parts.tool->setPosition(park);
    if (parts.cap) parts.cap->setPosition(capParkOf(tray));
    if (parts.partner) parts.partner->setPosition(park);
}

void offerParts(const ToolParts& parts, const Tray& tray) {
    if (parts.shadow) parts.shadow->setPosition(tray.shadowOffer);
    parts.tool->setPosition(tray.offer);
    // A cap without an offer stays where it is, while the other parts are placed without a test.
    if (parts.cap && tray.capOffer) parts.cap->setPosition(*tray.capOffer);
    if (parts.partner) parts.partner->setPosition(tray.offer);
}

engine::Sprite* makeTraySprite(const Stage& stage, const Look& look, engine::Vec2 at) {
    // A look without a file gives null, which the functions above take as a missing shadow, cap or
    // partner.
    if (!look.file) return nullptr;
    engine::Sprite* sprite = level_kit::makeSprite(look.file);
    sprite->setAnchorPoint(look.anchor);
    sprite->setPosition(at);
    (look.onLevel ? stage.level : static_cast<engine::Node*>(stage.panelLayer))->addChild(sprite, look.z);
    if (look.scale != 1) sprite->setScale(look.scale);
    // One number is both switch and strength: 0 keeps the picture's own colours, while 120 paints
    // it black at opacity 120, as for a shadow.
    if (look.dark != 0) {
        sprite->setColor({0, 0, 0});
        sprite->setOpacity(look.dark);
    }
    if (look.hidden) sprite->setVisible(false);
    return sprite;
}

engine::ParticleSystem* fillBottle(engine::Sprite* bottle, const Liquid& liquid) {
    const engine::Size size = bottle->getContentSize();
    engine::ParticleSystem* pour = level_kit::makeParticles(liquid.pour);
    // The place is in the bottle's own space, so the stream turns and moves with it: a bottle of
    // 100 by 200 pours from (50, 180).
    pour->setPosition(size.width / 2, size.height - 20);
    bottle->addChild(pour);
    // Stopped at once, so nothing flows until startPour resets it.
    pour->stopSystem();
    if (liquid.label) {
        engine::Sprite* label = level_kit::makeSprite(liquid.label);
        label->setPosition(size.width / 2, size.height / 2);
        bottle->addChild(label);
    }
    return pour;
}

// The tip is a child of the cotton and follows it without being moved. It starts unseen at opacity
// 0, and rub raises that as the stain fades.
engine::Sprite* soakTip(engine::Sprite* cotton, const Soak& soak) {
    engine::Sprite* tip = level_kit::makeSprite(soak.file);
    tip->setPosition(soak.at);
    tip->setOpacity(0);
    cotton->addChild(tip);
    return tip;
}

}  // namespace panel_tool
