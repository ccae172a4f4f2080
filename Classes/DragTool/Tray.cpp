#include "DragTool/Tray.h"

#include "DragTool/LevelServices.h"
#include "LocalZOrderAction.h"
#include "SoundAction.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

namespace DragTool {

namespace {

constexpr float kRideSeconds = 0.5f;
constexpr float kClickSeconds = 0.16f;

engine::FiniteAction* click() { return SoundAction::create(kPanelSound, kClickSeconds, 0); }

// A call action that is never null, so a sequence holding it always exists.
engine::FiniteAction* call(std::function<void()> fn) {
    return engine::CallFunc::create(fn ? std::move(fn) : [] {});
}

engine::FiniteAction* turnUprightAndJumpTo(engine::Vec2 to, float height) {
    return engine::Spawn::create(engine::RotateTo::create(kRideSeconds, 0),
                                 engine::JumpTo::create(kRideSeconds, to, height, 1));
}

}  // namespace

Tray::Tray(TrayMembers members, ToolTable tools, std::function<void()> toolPut, TrayLayout layout)
    : m_(members), tools_(tools), toolPut_(std::move(toolPut)), layout_(layout) {}

bool Tray::isTool(int n) const {
    auto fits = [n](auto span) { return n >= 1 && static_cast<std::size_t>(n) < span.size(); };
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

void Tray::build() {
    m_.toolTray = LevelKit::makeSprite(layout_.plate);
    m_.toolTray->setPosition(layout_.trayOut);
    m_.panelLayer->addChild(m_.toolTray);

    for (std::size_t n = 1; n < tools_.size(); ++n) {
        const int number = static_cast<int>(n);
        if (isTool(number)) buildTool(number, tools_[n]);
    }
    m_.toolHome = layout_.toolHome;
}

void Tray::buildTool(int n, const ToolDef& row) {
    const auto i = static_cast<std::size_t>(n);
    engine::Sprite* tool = LevelKit::makeSprite(row.image);
    tool->setAnchorPoint(row.anchor);
    tool->setOpacity(kIdle);
    tool->setPosition(layout_.toolBuilt);
    m_.panelLayer->addChild(tool, 1);
    m_.toolSprites[i] = tool;
    m_.toolTargets[i] = row.hintEnd;
    const engine::Size size = tool->getContentSize();

    if (row.shadow) {
        engine::Sprite* shadow = LevelKit::makeSprite(row.shadow);
        shadow->setAnchorPoint(row.shadowAnchor);
        shadow->setScale(row.shadowScale);
        shadow->setPosition(engine::Vec2{size.width / 2, layout_.shadowBaseY} + row.shadowOffset);
        tool->addChild(shadow, -1);
        m_.toolShadows[i] = shadow;
    }

    if (row.cap == Cap::Bottle && row.capImage) {
        engine::Sprite* cap = LevelKit::makeSprite(row.capImage);
        cap->setPosition(layout_.capBuilt);
        m_.panelLayer->addChild(cap, 2);
        m_.toolCaps[i] = cap;
        m_.capRestPoints[i] = row.capRest;
    } else if (row.cap == Cap::Tip && row.capImage) {
        engine::Sprite* tip = LevelKit::makeSprite(row.capImage);
        tip->setAnchorPoint({0.5f, 1});
        tip->setOpacity(0);
        tip->setPosition(layout_.tipAt.of(size));
        tool->addChild(tip, 1);
        m_.toolCaps[i] = tip;
    }

    if (row.label) {
        engine::Sprite* label = LevelKit::makeSprite(row.label);
        label->setPosition(size.width / 2, size.height / 2);
        tool->addChild(label, 5);
    }
}

void Tray::dip() {
    engine::Sprite* plate = m_.toolTray;
    if (!plate) return;
    plate->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                              engine::MoveTo::create(kRideSeconds, layout_.trayOut),
                                              engine::MoveTo::create(kRideSeconds, layout_.trayIn)));
    plate->runAction(engine::Sequence::create(engine::DelayTime::create(0.7f), click(), click()));
}

void Tray::leave() {
    engine::Sprite* plate = m_.toolTray;
    if (!plate) return;
    plate->stopAllActions();
    plate->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f),
                                              engine::MoveTo::create(kRideSeconds, layout_.trayOut)));
    plate->runAction(engine::Sequence::create(engine::DelayTime::create(0.7f), click()));
}

void Tray::rideOutIdle() {
    for (std::size_t i = 1; i < tools_.size(); ++i) {
        const int n = static_cast<int>(i);
        engine::Sprite* t = tool(n);
        if (!t || t->getOpacity() > kIdle) continue;  // offered or placed on the body: it stays
        t->runAction(engine::Sequence::create(engine::DelayTime::create(0),
                                              engine::EaseBackIn::create(engine::MoveTo::create(kRideSeconds,
                                                                                                layout_.toolOut)),
                                              engine::FadeTo::create(0, kIdle)));
        if (engine::Sprite* c = bottleCap(n)) {
            c->runAction(engine::Sequence::create(
                engine::DelayTime::create(0),
                engine::EaseBackIn::create(
                    engine::MoveTo::create(kRideSeconds, capRest(n) - engine::Vec2{0, layout_.capDrop}))));
        }
    }
}

void Tray::riseIn(int n) {
    engine::Sprite* t = tool(n);
    if (!t) return;
    t->runAction(engine::Sequence::create(engine::DelayTime::create(1.5f),
                                          engine::EaseBackOut::create(engine::MoveTo::create(kRideSeconds,
                                                                                             m_.toolHome)),
                                          engine::DelayTime::create(1.0f), engine::FadeTo::create(0, kOffered)));
    if (engine::Sprite* c = bottleCap(n)) {
        c->runAction(engine::Sequence::create(engine::DelayTime::create(1.5f),
                                              engine::EaseBackOut::create(engine::MoveTo::create(kRideSeconds,
                                                                                                 capRest(n)))));
    }
}

void Tray::flyHome(int n, std::function<void()> landed) {
    engine::Sprite* t = tool(n);
    if (!t) return;
    t->setVisible(true);
    t->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                          engine::MoveTo::create(kRideSeconds, m_.toolHome),
                                          LocalZOrderAction::create(1), call(toolPut_),
                                          engine::FadeTo::create(0.1f, kIdle), engine::DelayTime::create(0.5f),
                                          call(std::move(landed))));
    if (engine::Sprite* s = shadow(n)) {
        s->runAction(engine::Sequence::create(engine::DelayTime::create(1.49f), engine::FadeTo::create(0.1f, 255)));
    }
    if (engine::Sprite* c = bottleCap(n)) {
        c->stopAllActions();
        c->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f),
                                              turnUprightAndJumpTo(capRest(n), layout_.capJumpHeight)));
    }
}

void Tray::sendHome(int n) {
    engine::Sprite* t = tool(n);
    if (!t) return;
    t->stopAllActions();
    t->runAction(engine::Sequence::create(engine::MoveTo::create(kRideSeconds, m_.toolHome),
                                          LocalZOrderAction::create(1), call(toolPut_)));
    if (engine::Sprite* s = shadow(n)) {
        s->runAction(engine::Sequence::create(engine::DelayTime::create(0.49f), engine::FadeTo::create(0.1f, 255)));
    }
    if (engine::Sprite* c = bottleCap(n)) {
        c->stopAllActions();
        c->runAction(engine::Sequence::create(engine::DelayTime::create(0),
                                              turnUprightAndJumpTo(capRest(n), layout_.capJumpHeight)));
    }
}

void Tray::keepInPlace(int n) {
    if (engine::Sprite* t = tool(n)) t->stopAllActions();
    if (engine::Sprite* s = shadow(n)) s->stopAllActions();
}

bool Tray::pickable(int n, engine::Vec2 panelPoint, int currentTool) const {
    engine::Sprite* t = tool(n);
    return t && currentTool == 0 && t->getOpacity() == kOffered && t->getBoundingBox().containsPoint(panelPoint);
}

void Tray::onPicked(int n) {
    if (engine::Sprite* s = shadow(n)) s->setOpacity(0);
    if (engine::Sprite* c = bottleCap(n)) {
        c->stopAllActions();
        c->runAction(turnUprightAndJumpTo(capRest(n) + layout_.capThrow, layout_.capJumpHeight));
    }
}

void Tray::follow(int n, engine::Vec2 panelPoint) {
    engine::Sprite* t = tool(n);
    if (!t) return;
    if (t->getLocalZOrder() != layout_.heldZ) t->setLocalZOrder(layout_.heldZ);
    const ToolDef* s = def(n);
    if (s->follows.allows(state(n))) t->setPosition(panelPoint + s->grip.of(t->getContentSize()));
}

engine::Vec2 Tray::tipOffset(int n) const {
    engine::Sprite* t = tool(n);
    return t ? def(n)->tip.of(t->getContentSize()) : engine::Vec2{};
}

}  // namespace DragTool
