/*
 * Runs the knife's cut as a small state machine held in the caller's variables. While placed is
 * false, a move can only open the choice; once it is true, moves become strokes on the cut point
 * until the line is full. The home position changes with the phase, and releaseKnife reads it to
 * decide where the knife flies and which hint follows. confirmKnife comes between the two phases
 * and opens input again.
 */
#include "PanelTool/Incision.h"

#include <algorithm>

#include "HintAnimation.h"
#include "LevelKit.h"
#include "PanelTool/ChoiceLayer.h"
#include "PanelTool/Motions.h"
#include "PanelTool/ToolTable.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"

namespace panel_tool {

namespace {

engine::Vec2 beside(const engine::Sprite* cutPoint, engine::Vec2 offset) { return cutPoint->getPosition() + offset; }

}  // namespace

void knifePickUpHint(const Stage& stage, const IncisionRules& rules, bool chosen, bool chestOpen) {
    // Each blink hides the hint before it, so when both conditions hold the open-chest blink is
    // the one left showing.
    auto blink = [&](engine::Vec2 at) {
        stage.lowerHint();
        stage.hint->HideHint();
        stage.hint->BlinkHint(at);
    };
    if (!chosen) blink(rules.firstBlink);
    if (chestOpen && rules.openBlink) blink(*rules.openBlink);
}

void confirmKnife(const Stage& stage, ChoiceLayer& layer, int& selectionMode, engine::Sprite* knife, const char* look,
                  int choice) {
    // Clears the caller's selection mode along with parking the layer, so later touches are no
    // longer taken as part of the choice.
    selectionMode = 0;
    layer.park();
    stage.hint->HideHint();
    stage.hint->OneWayHintAnimation(0, 377, 750, 378, 249, 10000, 1);
    stage.touchOn();
    knife->setTexture(level_kit::numbered(look, choice));
}

Cut cut(const Stage& stage, const IncisionParts& parts, const IncisionRules& rules,
        const std::function<void()>& openChoice) {
    engine::ParticleSystem* fountain = parts.fountain;
    fountain->setPosition(stage.layerDummy->getPosition());
    if (!*parts.placed) {
        // Only the three upper segments stop the knife, and its own box meets them.
        Cut result = Cut::None;
        // The min keeps the loop inside the span when a level passes fewer than three segments.
        for (std::size_t i = 0; i < std::min<std::size_t>(3, parts.marks.size()); ++i) {
            if (!meets(parts.knife, parts.marks[i])) continue;
            *stage.currentTool = 0;
            stage.raiseHint();
            openChoice();
            *parts.home = beside(parts.cutPoint, rules.waitsBeside);
            *parts.placed = true;
            parts.knife->stopAllActions();
            // With the cut point at {378, 809} and the default offset {120, 214}, the knife waits
            // at {498, 1023}. The same value is kept as its home, so a release brings it back near
            // the cut.
            parts.knife->runAction(engine::MoveTo::create(0.5f, *parts.home));
            stage.hint->HideHint();
            fountain->setScale(0.5f);
            parts.shadow->setScale(0);
            result = Cut::ChoiceOpened;
        }
        return result;
    }
    *parts.home = beside(parts.cutPoint, rules.cutsBeside);
    engine::ProgressTimer* line = parts.line;
    // The idle test allows one stroke per step of the point, since a move still pending would
    // otherwise be stacked with another. The percentage test shuts out strokes after the last one.
    if (!meets(stage.layerDummy, parts.cutPoint) || !idle(parts.cutPoint) || line->getPercentage() > rules.lastStrokeFrom)
        return Cut::None;
    parts.cutPoint->stopAllActions();
    // With the defaults, 25 strokes of 19.76 lower the point by 494, from y 809 to 315.
    parts.cutPoint->runAction(engine::MoveBy::create(0, {0, -rules.strokeDown}));
    if (idle(fountain)) {
        // It restarts at most every 0.5 s, however fast the strokes come.
        fountain->resetSystem();
        // This empty delay serves as a timer: while it runs the fountain is not idle, so neither
        // the particles nor the sound restart.
        fountain->runAction(engine::DelayTime::create(0.5f));
        level_kit::playEffect("Knife.mp3");
        stage.hint->HideHint();
    }
    const float p = line->getPercentage();
    line->runAction(engine::ProgressFromTo::create(0, p, p + rules.strokePercent));
    engine::log("%f", line->getPercentage());
    // The value read is still p, because the progress action has not stepped yet. A stroke that
    // finds 92 returns here; the next finds 96, sends the bar to 100 and falls through to the
    // finish.
    if (line->getPercentage() < rules.lastStrokeFrom) return Cut::Stroke;

    *stage.currentTool = 0;
    stage.touchOff();
    stage.stepBurst(line->getPosition(), 0);
    *parts.home = parts.trayHome;
    for (engine::Sprite* mark : parts.marks) mark->runAction(engine::FadeTo::create(0.1f, 0));
    parts.shadow->stopAllActions();
    parts.shadow->setScale(1);
    parts.shadow->runAction(afterDelay(0.5f, engine::Show::create()));
    *stage.nextStep = rules.nextStep;
    homeThenChange(stage, parts.knife, parts.trayHome);
    return Cut::Done;
}

void releaseKnife(const Stage& stage, const IncisionParts& parts, const IncisionRules& rules, bool chestOpen) {
    // Exact comparison works because the home is copied from trayHome, not computed; the caller
    // must start it as such a copy too.
    const bool inTray = *parts.home == parts.trayHome;
    // The lowered rest goes into a local, so letting go repeatedly does not sink the stored home
    // further each time.
    const engine::Vec2 home = inTray ? parts.trayHome : *parts.home - engine::Vec2{0, rules.restsLower};
    parts.knife->stopAllActions();
    // Input comes back only when the knife has arrived, as the last step of the sequence.
    parts.knife->runAction(engine::Sequence::create(homeTo(home), stage.callTouchOn()));
    showAfter(parts.shadow, 0.5f);
    if (inTray) {
        stage.raiseHint();
        runHint(stage.hint, rules.trayHint);
    } else {
        // The hint starts at the point's present place, so it shows only what is left to cut:
        // after 10 strokes from y 809 it begins at 611.4.
        const engine::Vec2 from = parts.cutPoint->getPosition();
        stage.hint->HideHint();
        stage.hint->OneWayHintAnimation(0, from.x, from.y, rules.cutEnd.x, rules.cutEnd.y, 10000, 1);
    }
    if (chestOpen && rules.openHint) {
        stage.raiseHint();
        runHint(stage.hint, *rules.openHint);
    }
}

}  // namespace panel_tool
