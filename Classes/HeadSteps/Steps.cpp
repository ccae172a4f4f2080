// The frame every head step shares: the dispatch by tool, the tests the
// steps use, what the sequencer adds per tool, the sub-panel's looks and the
// small operations the steps schedule.
#include "HeadSteps/Steps.h"

#include <cmath>

#include "DragTool/LevelServices.h"
#include "DragTool/SubPanel.h"
#include "DragTool/Tray.h"
#include "HintAnimation.h"
#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "SoundAction.h"
#include "VariantPickerDefs.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

namespace head_steps {

namespace {

// scheduleToolComplete and cancelToolComplete must use this same key, or the cancel would miss the
// pending call.
constexpr const char* kToolCompleteKey = "head_steps.ToolComplete";

// The marker's arrows lean along its four runs of marks and bob along them.
struct MarkRun {
    // Index of the run's last arrow, inclusive; the run starts just after the previous entry's
    // last.
    int last;
    float rotation;
    Vec2 bob;
};
// Keep these in ascending order of last: startPick takes the first run whose last is not below the
// arrow's index. The final 14 is kMarks - 1.
constexpr MarkRun kMarkRuns[] = {{3, 35, {20, 10}}, {7, 105, {-7, 10}}, {11, 195, {5, 20}}, {14, 325, {25, -5}}};

}  // namespace

// StepMembers holds references and spans, so copying it copies no level state: the level's members
// must stay where they are for as long as this object lives. The tray and the sub-panel are held
// by reference too. The rules are copied, but the spans inside them still point at the caller's
// tables.
Steps::Steps(engine::Node* level, StepMembers members, drag_tool::Tray& tray, drag_tool::SubPanel& subPanel,
             StepCalls calls, const StepRules& rules)
    : level_(level), m_(members), tray_(tray), subPanel_(subPanel), calls_(std::move(calls)), rules_(rules) {}

// ---- what the steps share ----

engine::Sprite* Steps::tool(int n) const { return tray_.tool(n); }

// An index out of range, negative included, gives null, and an entry may itself be null, so
// callers test the result before using it.
engine::Sprite* Steps::arrow(int i) const {
    return i >= 0 && static_cast<std::size_t>(i) < m_.arrows.size() ? m_.arrows[static_cast<std::size_t>(i)]
                                                                     : nullptr;
}

engine::Vec2 Steps::zoneAt() const { return m_.targetZone->getPosition(); }

// The test uses layerDummy's box, not the box of the tool's own sprite. Overlapping bounding boxes
// are enough, even where the pictures do not touch, and a null node never meets.
bool Steps::meets(const engine::Node* node) const {
    return node && m_.layerDummy->getBoundingBox().intersectsRect(node->getBoundingBox());
}

bool Steps::meetsZone() const { return meets(m_.targetZone); }

// ToolComplete takes no argument, so the finished number has to be in toolNo, and currentTool
// cleared, before the call.
void Steps::finish(int n) {
    m_.toolNo = n;
    m_.currentTool = 0;
    calls_.ToolComplete();
}

void Steps::arrowToZone() {
    if (engine::Sprite* a = arrow(0)) a->setPosition(zoneAt());
}

void Steps::tapSound() { level_kit::playEffect("tap button.mp3"); }

void Steps::parkArrow(int i) { drag_tool::parkArrow(arrow(i)); }

// Wraps a plain callback for scheduleOnce, whose float argument is dropped. The callback is booked
// on the level under its key, so give each purpose its own key: two sharing one would get in each
// other's way.
void Steps::later(const char* key, float delay, std::function<void()> fn) {
    level_->scheduleOnce([fn = std::move(fn)](float) { fn(); }, delay, key);
}

// Unlike finish, this leaves toolNo and currentTool as they are.
void Steps::scheduleToolComplete(float delay) { later(kToolCompleteKey, delay, calls_.ToolComplete); }

void Steps::cancelToolComplete() { level_->unschedule(kToolCompleteKey); }

// checkVocalOnce is asked only after a line has been found, so a number missing from the table
// stays silent without using up its one turn. Only the first entry with the number counts.
void Steps::say(int id) {
    for (const Voice& v : rules_.voices) {
        if (v.id != id) continue;
        if (calls_.checkVocalOnce(id)) calls_.playVocal(v.file);
        return;
    }
}

// ---- touchBeganAction and touchMoveAction ----

void Steps::startPick(int tool) {
    for (std::size_t i = 0; i < m_.arrows.size(); ++i) {
        engine::Sprite* a = m_.arrows[i];
        if (!a) continue;
        // Stopping the old bob first keeps repeated picks from piling up movements on the same
        // arrow.
        a->stopAllActions();
        a->setOpacity(255);
        if (tool != kMarker) {
            a->setRotation(0);
            drag_tool::bob(a, {0, 20});
            continue;
        }
        // The marker's first fifteen lean along the marks; the others stand still.
        for (const MarkRun& run : kMarkRuns) {
            // For example, arrow 5 passes the run ending at 3 and takes the one ending at 7: 105
            // degrees, bobbing by {-7, 10}. Arrows from 15 on match no run, so they keep the
            // rotation they had.
            if (static_cast<int>(i) > run.last) continue;
            a->setRotation(run.rotation);
            drag_tool::bob(a, run.bob);
            break;
        }
    }
    m_.hint->HideHint();
}

// True means only that the number belongs to a shared tool, not that the pick achieved anything.
// Tools handled in pairs get their number passed on, so that one method can serve both.
bool Steps::pick(int n) {
    switch (n) {
    case kInjection: pickInjection(); return true;
    case kIodine:
    case kGel: pickBottle(n); return true;
    case kIodineCotton:
    case kGelCotton: pickCotton(n); return true;
    case kMarker: pickMarker(); return true;
    case kFirstCutter:
    case kSecondCutter: pickCutter(n); return true;
    case kFirstScissors:
    case kSecondScissors: pickScissors(n); return true;
    case kDrill: pickDrill(); return true;
    case kPlate: pickPlate(); return true;
    case kScrewMachine: pickScrewMachine(); return true;
    case kNeedle: pickNeedle(); return true;
    default: break;
    }
    // The six bolts, 12 to 17, are tested as a range, which relies on their numbers staying
    // consecutive.
    if (n >= kFirstBolt && n <= kLastBolt) {
        pickBolt(n);
        return true;
    }
    return false;
}

// Answers for the same numbers as pick. A shared tool added to one switch belongs in the other as
// well, or the level would take half of its handling for its own step.
bool Steps::move(int n) {
    switch (n) {
    case kInjection: moveInjection(); return true;
    case kIodine:
    case kGel: pour(n); return true;
    case kIodineCotton:
    case kGelCotton: rub(n); return true;
    case kMarker: moveMarker(); return true;
    case kFirstCutter:
    case kSecondCutter: moveCutter(n); return true;
    case kFirstScissors:
    case kSecondScissors: moveScissors(n); return true;
    case kDrill: moveDrill(); return true;
    case kPlate: movePlate(); return true;
    case kScrewMachine: moveScrewMachine(); return true;
    case kNeedle: moveNeedle(); return true;
    default: break;
    }
    if (n >= kFirstBolt && n <= kLastBolt) {
        moveBolt(n);
        return true;
    }
    return false;
}

// ---- the sequencer's per-tool parts ----

void Steps::setUp(int n, std::span<const Zone> zones) {
    // The first entry for the tool that does not keep its place wins. With no such entry the zone
    // keeps the scale and position it already had.
    for (const Zone& z : zones) {
        if (z.tool != n || z.keepsPlace) continue;
        m_.targetZone->setScaleX(z.scale.x);
        m_.targetZone->setScaleY(z.scale.y);
        engine::Sprite* firstMark = m_.markerLines.empty() ? nullptr : m_.markerLines[0];
        // A zone meant for the first mark falls back to its table position when there are no
        // marker lines or the first one is null.
        m_.targetZone->setPosition(z.atFirstMark && firstMark ? firstMark->getPosition() : z.at);
        break;
    }
    if (n == kNeedle) {
        // The bar comes down from above the screen as the needle rises.
        m_.progressBar->setPercentage(0);
        m_.progressFrame->runAction(engine::Sequence::create(
            engine::DelayTime::create(1.5f), engine::EaseBackOut::create(engine::MoveTo::create(0.7f, {384, 944}))));
    }
}

// Runs the extra work of tool n only; numbers without a case, the gel bottle among them, need
// nothing here.
void Steps::complete(int n) {
    switch (n) {
    case kInjection:
    case kIodine:
    case kIodineCotton:
    case kGelCotton: later("head_steps.ViewZoomOut", 1.5f, calls_.ViewZoomOut); break;
    case kFirstCutter:
    case kSecondCutter:
        // A negative x scale mirrors a sprite, so the absolute value unmirrors it at the same
        // size: -0.8 and 0.8 both give 0.8.
        if (engine::Sprite* t = tool(n)) t->setScaleX(std::abs(tray_.def(n)->scale.x));
        break;
    case kDrill:
        // A fade of 0 s makes each line vanish at once when its second of waiting is over.
        for (engine::ProgressTimer* line : m_.drillLines)
            line->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::FadeTo::create(0, 0)));
        break;
    case kScrewMachine:
        // The plate and its bolts go; the closed skin shows for the stitches.
        calls_.setRedEffect();
        // These sprites are moved to the parking point and not removed, so the pointers to them
        // stay valid.
        m_.plateStitch->setPosition(level_kit::kParked);
        for (engine::Sprite* hole : m_.plateHoles) hole->setPosition(level_kit::kParked);
        for (int b = kFirstBolt; b <= kLastBolt; ++b)
            if (engine::Sprite* bolt = tool(b)) bolt->setPosition(level_kit::kParked);
        if (m_.plateSprite) m_.plateSprite->setPosition(level_kit::kParked);
        // The opened part's sprite is reused for the closed skin, so it needs that picture's scale
        // along with the texture.
        m_.openedPart->setTexture("LastSkin.png");
        m_.openedPart->setScale(0.7f);
        break;
    default: break;
    }
}

// Adjusts a tool that was let go, by its tray state where that matters. For the first cutter,
// state 0 is one not yet laid and state 1 one that confirm has armed.
void Steps::returned(int n) {
    engine::Sprite* t = tool(n);
    if (!t) return;
    const int state = tray_.state(n);
    const float unmirrored = std::abs(tray_.def(n)->scale.x);
    switch (n) {
    case kMarker:
        t->setTexture("Panel_Marker.png");
        t->setScaleX(unmirrored);
        break;
    case kFirstCutter:
        if (state == 0) {
            t->setScaleX(unmirrored);
            if (rules_.cutterReturnZoomsOut) calls_.ViewZoomOut();
        } else if (state == 1) {
            // Let go while armed, it goes back to its line and the hand blinks where it was.
            m_.hint->HideHint();
            // The hint takes the cutter's position now, before the move below carries it away.
            m_.hint->BlinkHint(t->getPosition() + Vec2{40, 50});
            tray_.keepInPlace(n);
            // The zone's position is in the zoom layer's space, so it is converted before the
            // cutter can move to it. Half the cutter's unscaled width is then added: a line at x
            // 100 and a cutter 80 wide give 140.
            const Vec2 line = drag_tool::convertBetween(m_.zoomLayer, zoneAt(), nullptr);
            t->runAction(engine::MoveTo::create(0.5f, line + Vec2{t->getContentSize().width / 2, 0}));
        }
        break;
    case kSecondCutter:
        if (state == 0) t->setScaleX(unmirrored);
        break;
    case kInjection:
    case kIodine:
    case kIodineCotton:
    case kGelCotton:
        if (state == 0) calls_.ViewZoomOut();
        break;
    default:
        // The rest points are indexed by tool number, not from the first bolt, so bolt 17 needs at
        // least 18 entries; a bolt beyond the span is left to the tray.
        if (n >= kFirstBolt && n <= kLastBolt && static_cast<std::size_t>(n) < m_.boltRestPoints.size())
            tray_.sendHome(n, m_.boltRestPoints[static_cast<std::size_t>(n)], false);
        break;
    }
}

// ---- the sub-panel's looks ----

void Steps::chooseVariant(int choice) {
    // subPanelKind holds the family's number plus one, so the cases add 1 while the table is
    // indexed without it.
    const auto& families = pickers::kSubPanelFor3Families;
    switch (m_.subPanelKind) {
    case SubPanelInjection3 + 1:
        if (engine::Sprite* t = tool(kInjection))
            t->setTexture(level_kit::numbered(families[SubPanelInjection3].look, choice));
        break;
    case SubPanelCutter3 + 1:
        // Both cutters take the look, so the second cut matches the first without another choice.
        for (int n : {kFirstCutter, kSecondCutter}) {
            engine::Sprite* t = tool(n);
            if (!t) continue;
            t->setRotation(0);
            t->setTexture(level_kit::numbered(families[SubPanelCutter3].look, choice));
        }
        // Look 1 is kept as 7: a cutter wearing any look bleeds lower than the tray's own.
        if (choice == 1) m_.chosenVariant = 7;
        break;
    case SubPanelPlate3 + 1:
        if (!m_.plateSprite) break;
        m_.plateSprite->setTexture(level_kit::numbered(families[SubPanelPlate3].look, choice));
        m_.particle->ResetParticle(false, m_.plateSprite->getPosition(), 0.01f, true);
        break;
    default: break;
    }
}

// Acts on the family now shown. The injection and the first cutter are put in state 1, while the
// plate only gets its drag hint. A missing tool skips its arming, but the panel still slides out.
void Steps::confirm(bool byTouch) {
    calls_.holdTouchOFF(1.0f);
    const auto hintAlong = [this](const HintPath& p) {
        m_.hint->OneWayHintAnimation(p.delay, p.from.x, p.from.y, p.to.x, p.to.y, 100000, 1);
    };
    switch (m_.subPanelKind) {
    case SubPanelInjection3 + 1:
        if (engine::Sprite* t = tool(kInjection)) {
            tray_.setState(kInjection, 1);
            t->setOpacity(drag_tool::kOffered);
            m_.hint->BlinkHint(t->getPosition() + Vec2{30, 30});
        }
        break;
    case SubPanelCutter3 + 1:
        if (engine::Sprite* t = tool(kFirstCutter)) {
            tray_.setState(kFirstCutter, 1);
            t->setOpacity(drag_tool::kOffered);
        }
        m_.TapCounter = 0;
        hintAlong(byTouch ? rules_.cutterTouchHint : rules_.cutterTickHint);
        break;
    case SubPanelPlate3 + 1:
        // The third value replaces HintPath's default delay of 1 s.
        hintAlong({kHintStart, tray_.hintEnd(kFirstBolt), 0.49f});
        break;
    default: break;
    }
    // The touch above the strip sends it away with the short click.
    if (byTouch)
        subPanel_.slideOut(0.16f);
    else
        subPanel_.slideOut();
}

// ---- small operations ----

void Steps::addPours() {
    // The pour is a child of its bottle, so it follows the bottle as it moves and tips. Its place
    // is in the bottle's own space, 40 below the top: a bottle 100 wide and 200 high has the red
    // pour at (60, 160).
    auto addPour = [](engine::Sprite* bottle, const char* file, float dx) {
        engine::ParticleSystem* pour = level_kit::makeParticles(file);
        pour->stopSystem();
        if (!bottle) return pour;
        const engine::Size s = bottle->getContentSize();
        pour->setPosition(s.width / 2 + dx, s.height - 40);
        bottle->addChild(pour, 0);
        return pour;
    };
    m_.redPour = addPour(tool(kIodine), "RedLiquid.plist", 10);
    m_.greenPour = addPour(tool(kGel), "GreenLiquid.plist", 0);
}

// Only the two bottles have a pour; any other number does nothing.
void Steps::startParticles(int bottle) {
    if (bottle == kIodine && m_.redPour) m_.redPour->resetSystem();
    if (bottle == kGel && m_.greenPour) m_.greenPour->resetSystem();
}

void Steps::stopParticles(int bottle) {
    if (bottle == kIodine && m_.redPour) m_.redPour->stopSystem();
    if (bottle == kGel && m_.greenPour) m_.greenPour->stopSystem();
}

// Changing the anchor leaves the position alone, so a drill anchored elsewhere shifts on screen
// when this runs.
void Steps::OriginalAnchorPoint() {
    if (engine::Sprite* drill = tool(kDrill)) {
        drill->setRotation(0);
        drill->setAnchorPoint({0.5f, 0});
    }
}

void Steps::SkrewMachineAnimation() {
    engine::Sprite* machine = tool(kScrewMachine);
    if (!machine) return;
    // It ends on its resting picture.
    machine->runAction(level_kit::frames({"P4_Drill_2.png", "P4_Drill_3.png", "P4_Drill_2.png", "P4_Drill_3.png",
                                          "P4_Drill_2.png", "P4_Drill_1.png"},
                                         0.1f));
    // The sound is an action of its own, so it starts together with the pictures and not after
    // them.
    machine->runAction(engine::Sequence::create(SoundAction::create("drill.mp3", 0.7f, 0)));
}

}  // namespace head_steps
