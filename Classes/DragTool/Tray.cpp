/*
 * Moves the tray plate, the tools and their caps by queued engine actions, with a tool's opacity
 * as the record of whether it can be picked. An offer runs dip() or rise(), rideOutIdle() and
 * riseIn() side by side: their delays, not callbacks, keep the steps in order, so a time changed
 * in one must still fit the others. A picked tool follows the finger until sendHome() returns it,
 * still offered, or flyHome() greys it and calls the level on. Sprites, states and points live in
 * the level's arrays, and isTool() is the gate before the sprite lookups.
 */
#include "DragTool/Tray.h"

#include <cmath>

#include "DragTool/LevelServices.h"
#include "LocalZOrderAction.h"
#include "SoundAction.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

namespace drag_tool {

namespace {

// Shared by plate and tools: idle tools are out at 0.5 s, the dipping plate is down at 1.0 s and
// back at 1.5 s, when the next tool starts to rise.
constexpr float kRideSeconds = 0.5f;
constexpr float kClickSeconds = 0.16f;

engine::FiniteAction* click() { return SoundAction::create(kPanelSound, kClickSeconds, 0); }

// A call action that is never null, so a sequence holding it always exists.
engine::FiniteAction* call(std::function<void()> fn) {
    return engine::CallFunc::create(fn ? std::move(fn) : [] {});
}

engine::FiniteAction* turnTo(float rotation, engine::Vec2 to, float height) {
    return engine::Spawn::create(engine::RotateTo::create(kRideSeconds, rotation),
                                 engine::JumpTo::create(kRideSeconds, to, height, 1));
}

engine::FiniteAction* turnUprightAndJumpTo(engine::Vec2 to, float height) { return turnTo(0, to, height); }

}  // namespace

Tray::Tray(TrayMembers members, ToolTable tools, std::function<void()> toolPut, TrayRules rules)
    : m_(members), tools_(tools), toolPut_(std::move(toolPut)), rules_(rules) {}

// The sign test comes before the cast, which would turn -1 into a huge index, and the table's
// bound before its row is read. Once this holds, the lookups below index the arrays without a
// further test.
bool Tray::isTool(int n) const {
    auto fits = [this, n](auto span) {
        return n >= rules_.firstTool && n >= 0 && static_cast<std::size_t>(n) < span.size();
    };
    return fits(tools_) && tools_[static_cast<std::size_t>(n)].image && fits(m_.toolSprites) &&
           fits(m_.toolCaps) && fits(m_.toolShadows) && fits(m_.capRestPoints) && fits(m_.toolTargets) &&
           fits(m_.toolState);
}

engine::Sprite* Tray::tool(int n) const { return isTool(n) ? entry(m_.toolSprites, n) : nullptr; }
engine::Sprite* Tray::shadow(int n) const { return isTool(n) ? entry(m_.toolShadows, n) : nullptr; }
engine::Sprite* Tray::cap(int n) const { return isTool(n) ? entry(m_.toolCaps, n) : nullptr; }

engine::Sprite* Tray::bottleCap(int n) const {
    const ToolDef* s = def(n);
    return s && s->cap == Cap::Bottle ? cap(n) : nullptr;
}

int Tray::state(int n) const {
    return n >= 0 && static_cast<std::size_t>(n) < m_.toolState.size() ? m_.toolState[static_cast<std::size_t>(n)]
                                                                          : 0;
}

void Tray::setState(int n, int state) {
    if (n >= 0 && static_cast<std::size_t>(n) < m_.toolState.size()) m_.toolState[static_cast<std::size_t>(n)] = state;
}

const ToolDef* Tray::def(int n) const { return isTool(n) ? &tools_[static_cast<std::size_t>(n)] : nullptr; }

engine::Vec2 Tray::capRest(int n) const {
    return isTool(n) ? m_.capRestPoints[static_cast<std::size_t>(n)] : engine::Vec2{};
}

engine::Vec2 Tray::hintEnd(int n) const {
    return isTool(n) ? m_.toolTargets[static_cast<std::size_t>(n)] : engine::Vec2{};
}

// The first range holding n wins, so a narrower entry must stand before a wider one that overlaps
// it.
const ToolWays* Tray::ways(int n) const {
    for (const ToolWays& w : rules_.ways)
        if (n >= w.first && n <= w.last) return &w;
    return nullptr;
}

// The spot counts just for the ways set in its entry: with kReturnsTo alone, sendHome() uses the
// spot while riseIn() and flyHome() use toolHome.
engine::Vec2 Tray::spot(int n, Way way) const {
    const ToolWays* w = ways(n);
    return w && (w->ways & way) ? w->spot : m_.toolHome;
}

void Tray::build() {
    m_.toolTray = level_kit::makeSprite(rules_.plate);
    m_.toolTray->setPosition(rules_.trayBuilt);
    m_.panelLayer->addChild(m_.toolTray);

    for (int n = rules_.firstTool; n <= lastTool(); ++n)
        if (isTool(n)) buildTool(n, tools_[static_cast<std::size_t>(n)]);
    m_.toolHome = rules_.toolHome;
}

void Tray::buildTool(int n, const ToolDef& row) {
    const auto i = static_cast<std::size_t>(n);
    engine::Sprite* tool = level_kit::makeSprite(row.image);
    tool->setAnchorPoint(row.anchor);
    tool->setScaleX(row.scale.x);
    tool->setScaleY(row.scale.y);
    tool->setRotation(row.rotation);
    tool->setOpacity(kIdle);
    tool->setPosition(rules_.toolBuilt);
    m_.panelLayer->addChild(tool, 1);
    m_.toolSprites[i] = tool;
    m_.toolTargets[i] = row.hintEnd;
    const engine::Size size = tool->getContentSize();

    if (row.shadow) {
        engine::Sprite* shadow = level_kit::makeSprite(row.shadow);
        shadow->setAnchorPoint(row.shadowAnchor);
        shadow->setScale(row.shadowScale);
        shadow->setPosition(engine::Vec2{size.width / 2, rules_.shadowBaseY} + row.shadowOffset);
        tool->addChild(shadow, -1);
        m_.toolShadows[i] = shadow;
    }

    // A bottle cap is the tool's sibling on the panel layer, so it can stay or jump while the tool
    // moves; a tip is the tool's child and rides along, unseen at first.
    if (row.cap == Cap::Bottle && row.capImage) {
        engine::Sprite* cap = level_kit::makeSprite(row.capImage);
        cap->setPosition(rules_.capBuilt);
        m_.panelLayer->addChild(cap, 2);
        m_.toolCaps[i] = cap;
        m_.capRestPoints[i] = row.capRest;
    } else if (row.cap == Cap::Tip && row.capImage) {
        engine::Sprite* tip = level_kit::makeSprite(row.capImage);
        tip->setAnchorPoint({0.5f, 1});
        tip->setOpacity(0);
        // With the default tipAt, a picture of 145 by 300 gives x = 35 + 145 / 2.9 = 85 and y = 5
        // + 300 = 305; the tip hangs down from there by its top anchor.
        tip->setPosition(rules_.tipAt.of(size));
        tool->addChild(tip, 1);
        m_.toolCaps[i] = tip;
    }

    if (row.label) {
        engine::Sprite* label = level_kit::makeSprite(row.label);
        label->setPosition(size.width / 2, size.height / 2);
        tool->addChild(label, 5);
    }
}

void Tray::clicks(float at, int count) {
    if (at < 0) return;
    engine::FiniteAction* wait = engine::DelayTime::create(at);
    m_.toolTray->runAction(count == 1 ? engine::Sequence::create(wait, click())
                                      : engine::Sequence::create(wait, click(), click()));
}

void Tray::dip() {
    engine::Sprite* plate = m_.toolTray;
    if (!plate) return;
    plate->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                              engine::MoveTo::create(kRideSeconds, rules_.trayOut),
                                              engine::MoveTo::create(kRideSeconds, rules_.trayIn)));
    clicks(rules_.clickAt, 2);
}

void Tray::rise() {
    engine::Sprite* plate = m_.toolTray;
    if (!plate) return;
    plate->setPosition(rules_.trayOut);
    plate->runAction(engine::MoveTo::create(rules_.firstOffer.riseSeconds, rules_.trayIn));
    clicks(rules_.firstOffer.clickAt, 2);
}

void Tray::leave() {
    engine::Sprite* plate = m_.toolTray;
    if (!plate) return;
    // Drops an unfinished dip, whose last move would bring the plate back. It must come before
    // clicks(), or it would cancel the leave click too.
    plate->stopAllActions();
    plate->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                              engine::MoveTo::create(kRideSeconds, rules_.trayOut)));
    clicks(rules_.leaveClickAt, 1);
}

// The tool about to be offered is still idle, so it leaves with the rest and is out before
// riseTo() moves it at 1.5 s. A tool put away at once leaves its cap where it is, since the loop
// goes on before the cap's move.
void Tray::rideOutIdle(bool atOnce) {
    for (int n = rules_.firstTool; n <= lastTool(); ++n) {
        engine::Sprite* t = tool(n);
        if (!t || t->getOpacity() > kIdle) continue;  // offered or placed on the body: it stays
        const ToolWays* w = ways(n);
        if (atOnce || (w && (w->ways & kLeavesAtOnce))) {
            t->setPosition(rules_.toolOut);
            continue;
        }
        t->runAction(engine::Sequence::create(engine::DelayTime::create(0),
                                              engine::EaseBackIn::create(engine::MoveTo::create(kRideSeconds,
                                                                                                rules_.toolOut)),
                                              engine::FadeTo::create(0, kIdle)));
        if (engine::Sprite* c = bottleCap(n)) {
            c->runAction(engine::Sequence::create(
                engine::DelayTime::create(0),
                engine::EaseBackIn::create(
                    engine::MoveTo::create(kRideSeconds, capRest(n) - engine::Vec2{0, rules_.capDrop}))));
        }
    }
}

// The first group with this offer number settles the answer: members without a tool are skipped,
// and if none rose, the single tool n is not tried. Group members ease out even where their ways
// hold kRisesBackIn.
bool Tray::riseIn(int n) {
    for (const RiseGroup& g : rules_.groups) {
        if (g.offer != n) continue;
        bool rose = false;
        for (int member = g.first; member <= g.last; ++member) {
            if (!tool(member)) continue;
            riseTo(member, spot(member, kRisesTo), false);
            rose = true;
        }
        return rose;
    }
    if (!tool(n)) return false;
    const ToolWays* w = ways(n);
    riseTo(n, spot(n, kRisesTo), w && (w->ways & kRisesBackIn));
    return true;
}

void Tray::riseTo(int n, engine::Vec2 to, bool backIn) {
    engine::Sprite* t = tool(n);
    engine::FiniteAction* move = engine::MoveTo::create(kRideSeconds, to);
    engine::FiniteAction* eased = backIn ? static_cast<engine::FiniteAction*>(engine::EaseBackIn::create(move))
                                         : engine::EaseBackOut::create(move);
    // 1.5 s wait, 0.5 s rise and 1.0 s rest: at 3.0 s the opacity becomes kOffered, which is what
    // pickable() tests.
    t->runAction(engine::Sequence::create(engine::DelayTime::create(1.5f), eased, engine::DelayTime::create(1.0f),
                                          engine::FadeTo::create(0, kOffered)));
    if (engine::Sprite* c = bottleCap(n)) {
        c->runAction(engine::Sequence::create(engine::DelayTime::create(1.5f),
                                              engine::EaseBackOut::create(engine::MoveTo::create(kRideSeconds,
                                                                                                 capRest(n)))));
    }
}

void Tray::flyHome(int n, std::function<void()> landed) {
    flyHome(n, std::move(landed), Flight{.wait = rules_.flightWait});
}

// With a wait of 1.0 s the tool lands at 1.5 s, is idle at 1.6 s and `landed` runs at 2.1 s, so a
// rideOutIdle() called from it takes this tool out as well. `landed` ends the tool's own sequence:
// it does not run when n is no tool or when the tool's actions are stopped first.
void Tray::flyHome(int n, std::function<void()> landed, Flight flight) {
    engine::Sprite* t = tool(n);
    if (!t) return;
    t->setVisible(true);
    engine::FiniteAction* put = flight.sound ? call(toolPut_) : call(nullptr);
    t->runAction(engine::Sequence::create(engine::DelayTime::create(flight.wait),
                                          engine::MoveTo::create(kRideSeconds, spot(n, kFliesTo)),
                                          LocalZOrderAction::create(1), put, engine::FadeTo::create(0.1f, kIdle),
                                          engine::DelayTime::create(0.5f), call(std::move(landed))));
    if (engine::Sprite* s = shadow(n)) {
        s->runAction(engine::Sequence::create(engine::DelayTime::create(rules_.shadowBackAt),
                                              engine::FadeTo::create(0.1f, 255)));
    }
    if (engine::Sprite* c = bottleCap(n)) {
        // A throw may still be running and would fight the jump back, which starts with the tool's
        // flight and lands with it.
        c->stopAllActions();
        c->runAction(engine::Sequence::create(engine::DelayTime::create(flight.wait),
                                              turnUprightAndJumpTo(capRest(n), def(n)->capJumpHeight)));
    }
}

void Tray::sendHome(int n) { sendHome(n, spot(n, kReturnsTo), true); }

// The opacity is left alone, so an offered tool can be picked again. Stopping the old actions also
// drops a pending flyHome() with its `landed`. The z order 1 is the one from buildTool(), which
// follow() had raised.
void Tray::sendHome(int n, engine::Vec2 to, bool sound) {
    engine::Sprite* t = tool(n);
    if (!t) return;
    t->stopAllActions();
    engine::FiniteAction* put = sound ? call(toolPut_) : call(nullptr);
    t->runAction(engine::Sequence::create(engine::MoveTo::create(kRideSeconds, to), LocalZOrderAction::create(1), put));
    if (engine::Sprite* s = shadow(n)) {
        s->runAction(engine::Sequence::create(engine::DelayTime::create(0.49f), engine::FadeTo::create(0.1f, 255)));
    }
    if (engine::Sprite* c = bottleCap(n)) {
        c->stopAllActions();
        c->runAction(engine::Sequence::create(engine::DelayTime::create(0),
                                              turnUprightAndJumpTo(capRest(n), def(n)->capJumpHeight)));
    }
}

// Stopped before 0.49 s, the shadow stays hidden as onPicked() left it, and the tool keeps its
// held z order. A bottle's cap is not stopped and still jumps back to its rest point.
void Tray::keepInPlace(int n) {
    if (engine::Sprite* t = tool(n)) t->stopAllActions();
    if (engine::Sprite* s = shadow(n)) s->stopAllActions();
}

// The point must be in the panel layer's space, as the box is. The opacity must equal kOffered, so
// a placed tool (254) is refused. currentTool 0 means an empty hand, so a tool numbered 0 has to
// be held under another number.
bool Tray::pickable(int n, engine::Vec2 panelPoint, int currentTool) const {
    engine::Sprite* t = tool(n);
    return t && currentTool == 0 && t->getOpacity() == kOffered && t->getBoundingBox().containsPoint(panelPoint);
}

void Tray::onPicked(int n) {
    if (engine::Sprite* s = shadow(n)) s->setOpacity(0);
    if (engine::Sprite* c = bottleCap(n)) {
        const ToolDef* row = def(n);
        c->stopAllActions();
        c->runAction(turnTo(row->capThrowTurn, capRest(n) + row->capThrow, row->capJumpHeight));
    }
}

// Draw order and mirroring apply in every state, the position just in the row's follow states: a
// bottle follows in state 0 and stands still at kDone (100), as allows() refuses it.
void Tray::follow(int n, engine::Vec2 panelPoint) {
    engine::Sprite* t = tool(n);
    if (!t) return;
    if (t->getLocalZOrder() != rules_.heldZ) t->setLocalZOrder(rules_.heldZ);
    const ToolDef* s = def(n);
    // The absolute value keeps the mirror over repeated moves: a row scale of 1 or -1 gives -1
    // each time.
    if (s->mirroredWhileHeld) t->setScaleX(-std::abs(s->scale.x));
    if (s->follows.allows(state(n))) t->setPosition(panelPoint + s->grip.of(t->getContentSize()));
}

engine::Vec2 Tray::tipOffset(int n) const {
    engine::Sprite* t = tool(n);
    return t ? def(n)->tip.of(t->getContentSize()) : engine::Vec2{};
}

}  // namespace drag_tool
