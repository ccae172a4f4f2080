// The plate (tool 11) laid on the opened skull, its colour on the
// sub-panel, the six bolts (12 to 17) that go into any free hole, and the
// screw machine (18) that screws each of them in. A hole's opacity is its
// state: 255 free, 254 holding a bolt, 255 again once the bolt is screwed.
#include "DragTool/LevelServices.h"
#include "DragTool/SubPanel.h"
#include "DragTool/Tray.h"
#include "HeadSteps/Steps.h"
#include "HintAnimation.h"
#include "ParticleSetup.h"
#include "SettingPanel.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

namespace head_steps {

namespace {

constexpr Vec2 kTrayAway{384, -600};
// The bolts' places across the tray, from its middle.
constexpr float kBoltRow[] = {-240, -140, -50, 50, 140, 240};
constexpr float kBoltRowBelowMiddle = 90;

}  // namespace

// ---- 11: the plate ----

void Steps::pickPlate() {
    say(kPlate);
    tapSound();
    arrowToZone();
}

void Steps::movePlate() {
    if (!meetsZone()) return;
    say(kColourVoice);
    parkArrow(0);
    m_.toolNo = kPlate;
    m_.currentTool = 0;
    tool(kPlate)->setPosition(level_kit::kParked);
    StichProcess();
    m_.TapCounter = 0;
}

// The plate goes on the opened part with its stitch and holes, the colours
// slide in, and all six bolts are offered at once.
void Steps::StichProcess() {
    m_.setting->setVisible(true);
    if (calls_.plateLaid) calls_.plateLaid();
    subPanel_.slideIn(rules_.plateSlideSound);

    engine::Sprite* base = m_.openedPart;
    base->setTexture("StichBaseBlood.png");
    base->setScale(0.8f);
    base->setPosition(base->getPosition() + rules_.plateShift);

    if (m_.plateSprite) m_.plateSprite->removeFromParent();
    m_.plateSprite = level_kit::makeSprite("StichBase1.png");
    m_.plateSprite->setPosition(base->getPosition() - Vec2{10, 10});
    m_.plateSprite->setRotation(10);
    m_.plateSprite->setScaleX(0.91f);
    m_.plateSprite->setScaleY(0.9f);
    m_.zoomLayer->addChild(m_.plateSprite, 48);

    m_.plateStitch->runAction(engine::ScaleTo::create(0.3f, 1));
    for (engine::Sprite* hole : m_.plateHoles) hole->runAction(engine::ScaleTo::create(0.3f, 0.6f));
    calls_.setSubPanelTexture(SubPanelPlate3);

    const engine::Size tray = m_.toolTray ? m_.toolTray->getContentSize() : engine::Size{};
    m_.currentTool = 0;
    for (int b = kFirstBolt; b <= kLastBolt; ++b) {
        const auto i = static_cast<std::size_t>(b);
        if (i >= m_.boltRestPoints.size()) continue;
        m_.boltRestPoints[i] = {tray.width / 2 + kBoltRow[b - kFirstBolt], tray.height / 2 - kBoltRowBelowMiddle};
        if (engine::Sprite* bolt = tool(b)) {
            bolt->setOpacity(drag_tool::kOffered);
            bolt->setPosition(m_.boltRestPoints[i]);
        }
    }
}

// ---- 12 to 17: the bolts ----

void Steps::pickBolt(int n) {
    if (n == kFirstBolt) say(kFirstBolt);
    for (int i = 0; i < kHoles && i < static_cast<int>(m_.plateHoles.size()); ++i) {
        engine::Sprite* hole = m_.plateHoles[static_cast<std::size_t>(i)];
        engine::Sprite* a = arrow(i);
        if (!a || hole->getOpacity() != 255) continue;
        a->setScale(0.5f);
        a->setPosition(hole->getPosition());
    }
    tapSound();
}

void Steps::moveBolt(int n) {
    engine::Sprite* bolt = tool(n);
    for (int i = 0; i < kHoles && i < static_cast<int>(m_.plateHoles.size()); ++i) {
        engine::Sprite* hole = m_.plateHoles[static_cast<std::size_t>(i)];
        if (!meets(hole) || hole->getOpacity() != 255) continue;
        level_kit::playEffect("bolt put.mp3");
        m_.setting->setVisible(true);
        for (int a = 0; a < kHoles; ++a) parkArrow(a);
        calls_.holdTouchOFF(0.6f);
        // Parked, the tip takes no second hole in this move.
        m_.layerDummy->setPosition(level_kit::kParked);
        hole->setOpacity(drag_tool::kPlaced);
        bolt->setLocalZOrder(1);
        bolt->setOpacity(drag_tool::kPlaced);
        bolt->setScale(0.8f);
        bolt->setAnchorPoint({0.5f, 0.5f});
        bolt->setPosition(hole->getPosition());
        m_.particle->ResetParticle(false, hole->getPosition(), 0.01f, true);
        const Vec2 end = tray_.hintEnd(n);
        m_.hint->OneWayHintAnimation(0.1f, kHintStart.x, kHintStart.y, end.x, end.y, 100000, 1);
        m_.toolNo = n;
        m_.currentTool = 0;
    }

    int placed = 0;
    for (int b = kFirstBolt; b <= kLastBolt; ++b) {
        if (tool(b) && tool(b)->getOpacity() == drag_tool::kPlaced) engine::log("x = %d", ++placed);
    }
    if (placed != kHoles) return;
    m_.hint->HideHint();
    m_.toolTray->runAction(engine::Sequence::create(engine::DelayTime::create(1.8f),
                                                    engine::MoveTo::create(0.5f, kTrayAway),
                                                    engine::CallFunc::create([this] {
                                                        calls_.setPanelTool(kScrewMachine);
                                                    })));
    // From here hole i and bolt 12 + i are one pair, whichever hole the bolt went into.
    for (int i = 0; i < kHoles && i < static_cast<int>(m_.plateHoles.size()); ++i) {
        engine::Sprite* hole = m_.plateHoles[static_cast<std::size_t>(i)];
        if (engine::Sprite* paired = tool(kFirstBolt + i)) hole->setPosition(paired->getPosition());
        hole->setOpacity(drag_tool::kPlaced);
    }
}

// ---- 18: the screw machine ----

void Steps::pickScrewMachine() {
    for (int i = 0; i < kHoles && i < static_cast<int>(m_.plateHoles.size()); ++i) {
        engine::Sprite* hole = m_.plateHoles[static_cast<std::size_t>(i)];
        if (engine::Sprite* a = arrow(i); a && hole->getOpacity() == drag_tool::kPlaced)
            a->setPosition(hole->getPosition());
    }
    tapSound();
}

void Steps::moveScrewMachine() {
    engine::Sprite* machine = tool(kScrewMachine);
    for (int i = 0; i < kHoles && i < static_cast<int>(m_.plateHoles.size()); ++i) {
        engine::Sprite* hole = m_.plateHoles[static_cast<std::size_t>(i)];
        engine::Sprite* bolt = tool(kFirstBolt + i);
        if (!meets(bolt) || hole->getOpacity() != drag_tool::kPlaced) continue;
        for (int a = 0; a < kHoles; ++a) parkArrow(a);
        calls_.holdTouchOFF(1.7f);
        m_.layerDummy->setPosition(level_kit::kParked);
        hole->setOpacity(255);
        SkrewMachineAnimation();
        bolt->runAction(engine::Repeat::create(engine::RotateBy::create(0.3f, 360), 2));
        m_.particle->ResetParticle(false, bolt->getPosition(), 0.3f, true);
        machine->setPosition(bolt->getPosition() - Vec2{167, 216});
        m_.toolNo = kScrewMachine;
        m_.currentTool = 0;
        // Back to the tray for the next bolt.
        later("head_steps.touchEndAction", 0.7f, calls_.touchEndAction);
    }

    int screwed = 0;
    for (engine::Sprite* hole : m_.plateHoles)
        if (hole->getOpacity() == 255) engine::log("x = %d", ++screwed);
    if (screwed != kHoles) return;
    m_.toolNo = kScrewMachine;
    m_.currentTool = 0;
    level_->unschedule("head_steps.touchEndAction");
    scheduleToolComplete(0.6f);
}

}  // namespace head_steps
