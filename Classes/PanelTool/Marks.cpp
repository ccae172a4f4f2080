/*
 * Tests the tool tip against segments or pins after each move and completes the step when none is
 * left. Progress lives in the sprites themselves, as opacity for segments and visibility for pins,
 * so an interrupted tool can be picked up again without losing any. arrowsOnTargets must run at
 * pick-up with the same targets in the same order, because the removals work out each arrow's tag
 * from its index.
 */
#include "PanelTool/Marks.h"

#include <algorithm>

#include "HintAnimation.h"
#include "LevelKit.h"
#include "PanelTool/GuideArrows.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/Sprite.h"

namespace panel_tool {

bool lineDrawn(const engine::Sprite* line) { return line->getOpacity() != 0; }

bool pinSet(const engine::Sprite* pin) { return pin->isVisible(); }

void arrowsOnTargets(const Stage& stage, std::span<engine::Sprite* const> targets, int angle,
                     bool (*done)(const engine::Sprite*)) {
    for (engine::Sprite* target : targets) {
        setAero(target->getPosition(), 0.8f, angle, stage.zoomLayer, *stage.arrowTag);
        // A finished target gets an arrow too, removed at once, so that the tags of one pick-up
        // stay an unbroken run with one per target.
        if (done(target)) removeArrow(stage.zoomLayer, *stage.arrowTag - 1);
    }
}

namespace {

// The arrow the last pick-up made for target i of n.
void removeTargetArrow(const Stage& stage, std::size_t n, std::size_t i) {
    // With 6 targets and a counter now at 506, target 2 has tag 506 - 6 + 2 = 502. This holds only
    // while no other arrow has been made since the pick-up.
    removeArrow(stage.zoomLayer, *stage.arrowTag - static_cast<int>(n) + static_cast<int>(i));
}

}  // namespace

bool mark(const Stage& stage, const MarkingParts& parts, const MarkingRules& rules) {
    for (std::size_t i = 0; i < parts.lines.size(); ++i) {
        engine::Sprite* line = parts.lines[i];
        // Skipping drawn segments keeps the sound and growth from starting over while the tip
        // rests on one.
        if (lineDrawn(line) || !meets(line, stage.layerDummy)) continue;
        // It draws itself upward from its bottom anchor.
        line->setScaleY(0);
        // Full opacity is set at once, not faded in, so the next move already counts the segment
        // as drawn while it is still growing.
        line->setOpacity(255);
        line->runAction(engine::ScaleTo::create(0.2f, 1.0f));
        level_kit::playEffect("Marker pen.mp3");
        removeTargetArrow(stage, parts.lines.size(), i);
    }
    *stage.nextStep = rules.nextStep;
    // The test reads opacity, not the growth, so the step can finish while the last segment is
    // still drawing itself.
    if (!std::all_of(parts.lines.begin(), parts.lines.end(), [](auto* l) { return l->getOpacity() == 255; }))
        return false;
    *stage.currentTool = 0;
    stage.touchOff();
    // The optional Hide is handed over as an extra action; null means the marker stays visible.
    homeThenChange(stage, parts.marker, parts.home, rules.hidesAfterChange ? engine::Hide::create() : nullptr);
    stage.stepBurst(parts.burstAt, rules.burstAfter);
    showAfter(parts.shadow, 0.5f);
    if (parts.cap && rules.capBack.jumps) {
        parts.cap->stopAllActions();
        // The cap jumps back and turns upright in the same half second.
        parts.cap->runAction(engine::Spawn::create(engine::JumpTo::create(0.5f, rules.capBack.to, rules.capBack.height, 1),
                                                   engine::RotateTo::create(0.5f, 0)));
    }
    return true;
}

bool setPins(const Stage& stage, const PinParts& parts, const PinRules& rules) {
    engine::Sprite* tool = parts.tool;
    for (std::size_t i = 0; i < parts.pins.size(); ++i) {
        engine::Sprite* pin = parts.pins[i];
        if (pinSet(pin) || !meets(pin, stage.layerDummy)) continue;
        // Visibility is the pin's "set" flag, so this line also keeps later moves from setting it
        // again.
        pin->setVisible(true);
        stage.hint->HideHint();
        if (rules.pinZ) stage.zoomLayer->reorderChild(pin, *rules.pinZ);
        // Drawn at full size from the next frame on.
        pin->setScale(0, 1);
        pin->runAction(engine::ScaleTo::create(0, 1.0f));
        engine::ParticleSystem* sparks = level_kit::makeParticles("KnifeParticle.plist");
        sparks->setScale(1);
        sparks->setPosition(pin->getPosition());
        // Nobody keeps a pointer to the sparks, so they take themselves off the level when they
        // end.
        sparks->setAutoRemoveOnFinish(true);
        stage.level->addChild(sparks, 10);
        removeTargetArrow(stage, parts.pins.size(), i);
        // One reaction and one sound at a time, however many pins one move sets.
        if (!idle(tool)) continue;
        // If one move sets three pins, the first starts the tool's reaction and the other two find
        // it busy: they still get sparks and lose their arrows, but add no second sound.
        if (rules.reaction == PinRules::Reaction::Clicks) {
            engine::Animation* clicks = engine::Animation::create();
            clicks->addSpriteFrameWithFile("Stepler_Open.png");
            clicks->addSpriteFrameWithFile("Stepler_Close.png");
            clicks->setDelayPerUnit(0.1f);
            tool->runAction(engine::Animate::create(clicks));
        } else {
            // A tilt to 30 degrees and back takes 0.1 s, during which further pins stay silent.
            tool->runAction(engine::Sequence::create(engine::RotateTo::create(0.05f, 30), engine::RotateTo::create(0.05f, 0)));
        }
        level_kit::playEffect(rules.sound);
    }
    // Until the last pin is set, neither the next step nor the tap mode is touched, so the tool
    // stays in use.
    if (!std::all_of(parts.pins.begin(), parts.pins.end(), pinSet)) return false;
    *stage.nextStep = rules.nextStep;
    *stage.currentTool = 0;
    if (rules.closesGate) stage.touchOff();
    // The tool may still be reacting to the last pin when it is sent home.
    homeThenChange(stage, tool, parts.home);
    if (parts.shadow) showAfter(parts.shadow, 0.5f);
    stage.stepBurst(parts.burstAt, 0);
    stage.hint->HideHint();
    return true;
}

}  // namespace panel_tool
