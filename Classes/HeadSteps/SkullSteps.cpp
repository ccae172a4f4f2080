// The skull drill (tool 9): dragged to its spot it is laid there, and each
// of three taps runs it along a curved path while one drill line fills. The
// level's own turn follows the third (level 3 opens the problem part,
// level 9 shows the small injuries).
#include "DragTool/LevelServices.h"
#include "DragTool/Tray.h"
#include "HeadSteps/Steps.h"
#include "HintAnimation.h"
#include "SettingPanel.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/PointArray.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

namespace head_steps {

namespace {

engine::PointArray* pathOf(std::span<const Vec2> points) {
    engine::PointArray* path = engine::PointArray::create(44);
    for (const Vec2& p : points) path->addControlPoint(p);
    return path;
}

}  // namespace

void Steps::pickDrill() {
    const bool first = !m_.drillFirstPick;
    m_.drillFirstPick = true;
    if (rules_.drillSoundEveryPick) {
        if (first) arrowToZone();
        tapSound();
        say(kDrill);
        engine::log("isDrillStart = %d", m_.isDrillStart ? 1 : 0);
    } else {
        engine::log("isDrillStart = %d", m_.isDrillStart ? 1 : 0);
        if (first) {
            arrowToZone();
            tapSound();
        }
        say(kDrill);
    }
    if (m_.isDrillStart) drillTap();
}

// Laid at its spot it turns about its tip; from here a touch on it drills.
void Steps::moveDrill() {
    if (!meetsZone()) return;
    engine::Sprite* drill = tool(kDrill);
    parkArrow(0);
    m_.toolNo = kDrill;
    m_.currentTool = 0;
    drill->setAnchorPoint({0.02f, 0.75f});
    drill->setPosition(zoneAt() - Vec2{10, 20});
    m_.isDrillStart = true;
    const HintPath& h = rules_.drillLaidHint;
    m_.hint->OneWayHintAnimation(h.delay, h.from.x, h.from.y, h.to.x, h.to.y, 100000, 1);
    m_.setting->setVisible(true);
    m_.TapCounter = 0;
}

void Steps::drillTap() {
    m_.currentTool = 0;
    ++m_.TapCounter;
    engine::log("TapCounter = %d ", m_.TapCounter);
    calls_.holdTouchOFF(0.6f);
    const int k = m_.TapCounter;
    if (k < 1 || k > kDrillLines) return;
    engine::Sprite* drill = tool(kDrill);

    engine::ParticleSystem* blood = level_kit::makeParticles("Blood_Fountain.plist");
    blood->setScale(0.5f);
    blood->setPosition(20, drill->getContentSize().height - 40);
    drill->addChild(blood, 5);
    if (k < kDrillLines) {
        const HintPath& h = rules_.drillHints[k - 1];
        m_.hint->OneWayHintAnimation(h.delay, h.from.x, h.from.y, h.to.x, h.to.y, 100000, 1);
    }
    level_kit::playEffect("Drill Cutter.mp3");

    // The first tap turns it to 120 degrees, the others turn it further.
    engine::FiniteAction* turn = k == 1   ? static_cast<engine::FiniteAction*>(engine::RotateTo::create(0.5f, 120))
                                 : k == 2 ? engine::RotateBy::create(0.5f, 90)
                                          : engine::RotateBy::create(0.5f, 110);
    if (engine::FiniteAction* along = engine::CardinalSplineTo::create(0.5f, pathOf(rules_.drillPaths[k - 1]), 0))
        drill->runAction(engine::Spawn::create(along, turn));
    else
        drill->runAction(turn);

    if (static_cast<std::size_t>(k - 1) < m_.drillLines.size()) {
        engine::ProgressTimer* line = m_.drillLines[static_cast<std::size_t>(k - 1)];
        if (rules_.drillLineLift != 0) line->setPositionY(line->getPositionY() + rules_.drillLineLift);
        const float at = line->getPercentage();
        line->runAction(engine::ProgressFromTo::create(k == kDrillLines ? 0.6f : 0.5f, at, at + 100));
    }
    if (k != kDrillLines) return;

    later("head_steps.OriginalAnchorPoint", 1.8f, [this] { OriginalAnchorPoint(); });
    m_.toolNo = kDrill;
    scheduleToolComplete(0.8f);
    if (calls_.skullOpened) calls_.skullOpened();
}

}  // namespace head_steps
