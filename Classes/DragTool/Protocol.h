// The touch protocol and step sequencer of a drag-the-tool level, written
// once: the pick, drag and release of a tray tool, the two timed input gates
// (busy isTouch, hold isTouchHold), the rest after a release, the gated rub
// sound, the wait for the story before the entry voice-over, the back key,
// the patient's zoom, and the offer, completion and return of a tool.
//
// It writes the level's own members (ProtocolMembers) and moves its tray
// (Tray), so every level keeps its own names. What differs between
// levels is data (Rules); what a level adds is its own member functions,
// named in Calls and called at their place in the protocol. The operations
// every drag level has under the same name are called by that name:
// touchBeganAction, touchMoveAction, touchEndAction, movePanelTools,
// moveLayerDummy, setPanelTool(node, n), setIsTouch, setIsRub, startVocal
// and onKeyReleased. Timed callbacks are scheduled as the level's own
// members, so they keep their keys (unschedule(&Level::setIsTouch) works).
//
// A template over the level rather than a base class: the levels share no
// base beyond the engine's layer, and their members differ in name.
#pragma once

#include <cmath>
#include <span>

#include "DragTool/LevelServices.h"
#include "DragTool/Rules.h"
#include "DragTool/Tray.h"
#include "GameGlobals.h"
#include "HintAnimation.h"
#include "Level_Screen.h"
#include "ListenerBinding.h"
#include "SettingPanel.h"
#include "TipProbe.h"
#include "TransitionRoundFade.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/input/EventListener.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/scenes/SceneManager.h"

namespace drag_tool {

// The level's members the protocol works on.
struct ProtocolMembers {
    engine::Vec2& touchPoint;  // the touch in the level layer's space
    engine::Vec2& zoomPoint;   // in the zoomed patient layer's
    engine::Vec2& panelPoint;  // in the tray layer's
    engine::Layer*& zoomLayer;
    engine::Layer*& panelLayer;
    engine::Sprite*& layerDummy;
    engine::Sprite*& targetZone;
    std::span<engine::Sprite*> arrows;  // the guide arrows a release hides
    float& zoomBaseX;
    float& zoomBaseY;
    int& currentTool;
    int& toolNo;
    bool& isTouch;
    bool& isTouchHold;
    unsigned& voiceId;
    unsigned& rubSoundId;
    bool& isRub;
    engine::TouchListener*& touchListener;
    HintAnimation*& hint;     // the level's hint global
    SettingPanel*& setting;   // the level's home-button global
    int* touchEndCount = nullptr;  // the counted release log's number, where the level keeps one
};

// setPanelTool's number after the level's remaps; dips false where the level
// has taken its own tray path and the tray does not dip.
struct Offer {
    int n = 0;
    bool dips = true;
};

// The level's own steps at their places in the protocol; null where it has none.
template <class Level>
struct Calls {
    void (Level::*confirmTouch)() = nullptr;   // a touch that may confirm the sub-panel
    void (Level::*sceneryTap)() = nullptr;     // the level's taps before the tray pick
    void (Level::*afterPick)() = nullptr;      // and after it
    bool (Level::*sceneryMove)() = nullptr;    // before a tool's drag; true: the move was the level's alone
    void (Level::*sceneryRelease)() = nullptr;  // a handled release, before its hold
    Offer (Level::*remapOffer)(int n) = nullptr;
    void (Level::*setUpStep)(int n) = nullptr;     // setPanelTool's zone and step set-up
    void (Level::*completeStep)(int n) = nullptr;  // ToolComplete's burst and follow-ups
    void (Level::*returnExtras)(int n) = nullptr;  // touchEndAction's per-tool endings
    void (Level::*TouchEnable)() = nullptr;        // scheduled after the entry voice-over
    void (Level::*KeyPadEnable)() = nullptr;
};

template <class Level>
class Protocol {
public:
    Protocol(Level* level, ProtocolMembers members, Tray& tray, const Rules& rules, Calls<Level> calls = {})
        : level_(level), m_(members), tray_(tray), rules_(rules), calls_(calls) {}

    const Rules& rules() const { return rules_; }

    // ---- the three touch handlers ----

    // The sub-panel's confirm and the level's taps, each where its rules put
    // them; then the tray pick, lowest number first. Every touch is taken.
    bool onTouchesBegan(const engine::Touch* touch) {
        refresh(touch, true);
        if (rules_.confirmBeforeGate) call(calls_.confirmTouch);
        if (!m_.isTouch) {
            call(calls_.sceneryTap);
            pick();
            call(calls_.afterPick);
            if (!rules_.confirmBeforeGate) call(calls_.confirmTouch);
        }
        return true;
    }

    void onTouchesMoved(const engine::Touch* touch) {
        refresh(touch, rules_.movesRefreshTouchPoint);
        if (calls_.sceneryMove && (level_->*calls_.sceneryMove)()) return;
        if (m_.currentTool == 0) return;
        level_->movePanelTools(m_.panelPoint + rules_.dragShift);
        level_->moveLayerDummy(m_.zoomPoint);
        level_->touchMoveAction();
    }

    // A handled release rests the input for a while and hands the tool in
    // hand to touchEndAction; during a hold a release does nothing.
    void onTouchesEnded(const engine::Touch* touch) {
        refresh(touch, true);
        const ReleaseRules& r = rules_.release;
        if (r.logFirst) logRelease();
        if (r.showsSetting) showSetting();
        m_.layerDummy->setPosition(level_kit::kParked);
        if (m_.isTouch && !m_.isTouchHold) {
            call(calls_.sceneryRelease);
            m_.isTouchHold = true;
            level_->scheduleOnce(&Level::setIsTouch, r.rest);
            if (m_.currentTool != 0) {
                const int held = m_.currentTool;
                m_.toolNo = released(held);
                if (held != m_.toolNo && rules_.hidesSettingWhileMoving) showSetting();
                m_.currentTool = 0;
                level_->touchEndAction();
            }
        }
        if (!r.logFirst) logRelease();
    }

    // ---- drag followers ----

    // movePanelTools: the held tool is drawn above the others and follows in its states.
    void movePanelTools(engine::Vec2 point) { tray_.follow(m_.currentTool, point); }

    // moveLayerDummy: the tool's working end, a little further up and right while zoomed in.
    void moveLayerDummy(engine::Vec2 point) {
        if (const ToolDef* row = tray_.def(m_.currentTool)) {
            if (row->tipScale > 0) m_.layerDummy->setScale(row->tipScale);
            if (row->heldZoneScale > 0) m_.targetZone->setScale(row->heldZoneScale);
        }
        if (m_.zoomLayer->getScaleX() != m_.zoomBaseX) point += rules_.zoom.heldShift;
        m_.layerDummy->setPosition(point + tray_.tipOffset(m_.currentTool));
        TipProbe::report(tray_.tool(m_.currentTool), m_.layerDummy);
    }

    // touchMoveAction's common start: the home button hides where the rules
    // say so; false while the patient zooms, when the tool moves but reaches nothing.
    bool stepMayTest() {
        if (rules_.hidesSettingWhileMoving && m_.setting) m_.setting->setVisible(false);
        return m_.zoomLayer->getNumberOfRunningActions() == 0;
    }

    // ---- the sequencer ----

    // setPanelTool: the tray dips (or first rises), idle tools ride out, tool
    // n (or its group) rises with its drag hint, and the step is set up.
    void setPanelTool(int n) {
        holdTouchOFF(rules_.offerHold);
        const Offer offer = calls_.remapOffer ? (level_->*calls_.remapOffer)(n) : Offer{n};
        n = offer.n;
        const bool first = n == rules_.tray.firstOffer.n;
        if (offer.dips) {
            tray_.setState(n, 0);
            if (first)
                tray_.rise();
            else
                tray_.dip();
        }
        tray_.rideOutIdle(first);
        if (tray_.riseIn(n)) {
            const HintRules& h = rules_.hint;
            if (h.offerHidesFirst) m_.hint->HideHint();
            const engine::Vec2 end = tray_.hintEnd(n);
            m_.hint->OneWayHintAnimation(h.offerDelay, h.start.x, h.start.y, end.x, end.y, h.offerRepeats, 1);
        }
        m_.targetZone->setScale(1.0f);
        if (calls_.setUpStep) (level_->*calls_.setUpStep)(n);
    }

    // ToolComplete: tool toolNo is done; it flies home greyed and, as it
    // lands, setPanelTool offers the next number.
    void ToolComplete() {
        const int n = m_.toolNo;
        if (rules_.hidesSettingWhileMoving) showSetting();
        if (rules_.completeLogs) engine::log(" toolNo = %d ", n);
        m_.toolNo = 0;
        if (!tray_.isTool(n)) return;
        const int next = nextAfter(n);
        std::function<void()> landed;
        if (next != kNoOffer) landed = [this, n, next] { level_->setPanelTool(tray_.tool(n), next); };
        tray_.flyHome(n, std::move(landed), flightOf(n));
        tray_.setState(n, kDone);
        holdTouchOFF(rules_.completeHold);
        if (calls_.completeStep) (level_->*calls_.completeStep)(n);
    }

    // touchEndAction: tool toolNo goes back to the tray and its drag hint starts again.
    void touchEndAction() {
        const int n = m_.toolNo;
        if (rules_.hidesSettingWhileMoving) showSetting();
        if (tray_.isTool(n)) {
            const HintRules& h = rules_.hint;
            if (h.returnHidesFirst) m_.hint->HideHint();
            const engine::Vec2 end = tray_.hintEnd(n) + h.returnEndShift;
            m_.hint->OneWayHintAnimation(h.returnDelay, h.start.x, h.start.y, end.x, end.y, h.returnRepeats, 1);
            if (h.returnHidesRing) m_.hint->HideRoundHint1();
            for (engine::Sprite* arrow : m_.arrows)
                if (arrow) arrow->setOpacity(0);
            tray_.sendHome(n);
            if (rules_.returnRelights) tray_.tool(n)->setOpacity(kOffered);
            if (calls_.returnExtras) (level_->*calls_.returnExtras)(n);
        }
        m_.toolNo = 0;
    }

    // ---- input gates ----

    // Both gates shut for `seconds`; the newest hold decides, a pending release is replaced.
    void holdTouchOFF(float seconds) {
        m_.isTouchHold = true;
        m_.isTouch = true;
        level_->unschedule(&Level::setIsTouch);
        level_->scheduleOnce(&Level::setIsTouch, seconds);
    }

    void setIsTouch() {
        m_.isTouchHold = false;
        m_.isTouch = false;
    }

    // ---- services ----

    // One gated sound at a time: a rub's every move asks, one in each window sounds.
    void playSfx(const char* file) {
        if (m_.isRub) return;
        m_.rubSoundId = level_kit::playEffect(file);
        m_.isRub = true;
        level_->scheduleOnce(&Level::setIsRub, rules_.sfxWindow);
    }

    void setIsRub() {
        engine::AudioPlayer::getInstance().stopEffect(m_.rubSoundId);
        m_.isRub = false;
    }

    // Every frame until the story has closed; then the entry voice-over,
    // whose id the first playVocal cuts, and the layer's own input later.
    void startVocal() {
        if (rules_.entryLogs) engine::log("ABC : yes");
        if (isStory) return;
        if (rules_.entryLogs) engine::log("ABC : yes yes");
        level_->unschedule(&Level::startVocal);
        if (calls_.TouchEnable) level_->scheduleOnce(calls_.TouchEnable, rules_.layerInputAfterEntry);
        if (calls_.KeyPadEnable) level_->scheduleOnce(calls_.KeyPadEnable, rules_.layerInputAfterEntry);
        if (rules_.entryVoice) m_.voiceId = level_kit::playEffect(rules_.entryVoice);
    }

    // The layer's own touch handling: nothing of the level hangs on it.
    void TouchEnable() { layerTouchEnabled_ = true; }

    // The layer's own keypad handling: from here on its releases reach
    // onKeyReleased too, so two listeners hear the back key.
    void KeyPadEnable() { setLayerKeypadEnabled(true); }

    void EnabledKeyBack() { keyListener_ = listenToKeys(level_); }

    void onKeyReleased(engine::KeyCode code) {
        if (code != engine::KeyCode::BACK) return;
        leaveLevel();
    }

    // Paused, the layer hears no second press (nor the other listener's) while the fade runs.
    void leaveLevel() {
        setLayerKeypadEnabled(false);
        layerTouchEnabled_ = false;
        if (keyListener_) keyListener_->setEnabled(false);
        if (m_.touchListener) m_.touchListener->setEnabled(false);
        // Input stays on until the fade begins: a home tap in that frame must not start a second way out.
        if (m_.setting) m_.setting->pause();
        if (rules_.leaveSwitchesInputOff) level_->engine().eventDispatcher().setEnabled(false);
        engine::AudioPlayer::getInstance().stopAllEffects();
        level_->unscheduleAllCallbacks();
        level_->pause();
        engine::SceneManager::getInstance().replaceScene(
            TransitionRoundFade::create(rules_.leaveSeconds, Level_Screen::createScene()));
    }

    bool isLayerTouchEnabled() const { return layerTouchEnabled_; }
    bool isLayerKeypadEnabled() const { return layerKeypadEnabled_; }

    void ViewZoomIn() {
        const ZoomRules& z = rules_.zoom;
        const float d = z.tool >= 0 && m_.currentTool == z.tool ? z.toolStep : z.step;
        zoomTo(m_.zoomLayer, {m_.zoomBaseX + d, m_.zoomBaseY + d});
    }

    void ViewZoomOut() { zoomTo(m_.zoomLayer, {m_.zoomBaseX, m_.zoomBaseY}); }

private:
    template <class Fn>
    void call(Fn fn) {
        if (fn) (level_->*fn)();
    }

    void refresh(const engine::Touch* touch, bool levelPoint) {
        const TouchPoints p = touchPoints(touch, level_, m_.zoomLayer, m_.panelLayer);
        if (levelPoint) m_.touchPoint = p.level;
        m_.zoomPoint = p.zoom;
        m_.panelPoint = p.panel;
    }

    void pick() {
        for (int n = tray_.rules().firstTool; n <= tray_.lastTool(); ++n) {
            if (!tray_.pickable(n, m_.panelPoint, m_.currentTool)) continue;
            m_.currentTool = held(n);
            level_->touchBeganAction();
            m_.isTouch = true;
            tray_.onPicked(n);
            if (rules_.pickStopsAtFirst) break;
        }
    }

    // Tool 0 is held under its own number, since currentTool 0 is no tool.
    int held(int n) const { return n == 0 && rules_.toolZeroHeldAs != 0 ? rules_.toolZeroHeldAs : n; }
    int released(int current) const {
        return rules_.toolZeroHeldAs != 0 && current == rules_.toolZeroHeldAs ? 0 : current;
    }

    int nextAfter(int n) const {
        for (const NextOffer& o : rules_.next)
            if (o.after == n) return o.offer;
        return n + 1;
    }

    Flight flightOf(int n) const {
        for (const ToolFlight& f : rules_.flights)
            if (f.tool == n) return f.flight;
        return {.wait = rules_.tray.flightWait};
    }

    void showSetting() {
        if (m_.setting) m_.setting->setVisible(true);
    }

    void logRelease() {
        const engine::Vec2 p = m_.touchPoint;
        if (rules_.release.log == ReleaseLog::Plain || !m_.touchEndCount) {
            engine::log(" ccp(%0.2f*POSX,%0.2f*POSY)", p.x, p.y);
            return;
        }
        engine::log("[%d] ccp(%0.2f*POSX,%0.2f*POSY)", *m_.touchEndCount, p.x, p.y);
        ++*m_.touchEndCount;
    }

    void setLayerKeypadEnabled(bool enabled) {
        layerKeypadEnabled_ = enabled;
        if (!enabled || keypadListener_) return;
        keypadListener_ = engine::KeyboardListener::create();
        keypadListener_->onKeyReleased = [this](engine::KeyCode code, engine::Event* e) {
            if (layerKeypadEnabled_) level_->onKeyReleased(code, e);
        };
        level_->engine().eventDispatcher().addEventListenerWithSceneGraphPriority(keypadListener_, level_);
    }

    Level* level_;
    ProtocolMembers m_;
    Tray& tray_;
    Rules rules_;
    Calls<Level> calls_;
    engine::KeyboardListener* keyListener_ = nullptr;
    engine::KeyboardListener* keypadListener_ = nullptr;
    bool layerTouchEnabled_ = false;
    bool layerKeypadEnabled_ = false;
};

}  // namespace drag_tool
