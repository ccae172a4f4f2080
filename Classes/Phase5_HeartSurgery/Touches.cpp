// The heart level's three touch handlers: on touch down the injection, the
// tool table's pick-up chain and the tap modes; on touch moved the tool in
// hand and its step's test; on release the tool in hand going home, with the
// gate shut until it is there.
#include "PanelTool/Retractor.h"
#include "Phase5_HeartSurgery.h"
#include "Phase5_HeartSurgery/HeartRules.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"

bool Phase5_HeartSurgery::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    stage.take(touch);
    if (selectionMode != 0) {
        closeChoiceLayer();
        return true;
    }
    if (currentTool == 2 && panel_tool::holds(bodySyringe, zoomPoint))
        giveInjection();
    else
        tools().pickUp(*this, panel_tool::Pick::Chain);
    tapModes();
    // The second cotton comes last, and not while the chest is being closed.
    tools().pickUp(*this, panel_tool::Pick::AfterTaps);
    return true;
}

void Phase5_HeartSurgery::tapModes() {
    using panel_tool::holds;
    using panel_tool::idle;
    const panel_tool::RetractorHooks hooks{
        .firstOpening = [this] { heartBeatSoundId = playLoop("heart beat.mp3"); },
        .closed =
            [this] {
                engine::AudioPlayer::getInstance().stopEffect(heartBeatSoundId);
                heartBeatSoundId = 0;
            },
    };
    panel_tool::openingTap(stage, retractorParts(), heart::kRetractor, hooks);
    if (currentTool == 201 && holds(bodyScissor, zoomPoint) && scissorCuts <= 2 && idle(bodyScissor)) cuttingTap();
    if (currentTool == 202 && holds(chestHeart, zoomPoint) && idle(chestHeart)) liftOldHeart();
    panel_tool::closingTap(stage, retractorParts(), heart::kRetractor, hooks);
}

void Phase5_HeartSurgery::onTouchesMoved(engine::Touch* touch, engine::Event*) {
    stage.take(touch);
    if (selectionMode != 0) return;
    tools().drag(*this);
}

void Phase5_HeartSurgery::onTouchesEnded(engine::Touch* touch, engine::Event*) {
    stage.take(touch);
    if (selectionMode != 0) return;
    tools().release(*this);
    stage.emptyHand();
    engine::log("this ccp(POSX*%2.0f,POSY*%2.0f)", touchPoint.x, touchPoint.y);
    engine::log("Main ccp(POSX*%2.0f,POSY*%2.0f)", zoomPoint.x, zoomPoint.y);
    engine::log("Tool ccp(POSX*%2.0f,POSY*%2.0f)", panelPoint.x, panelPoint.y);
}

void Phase5_HeartSurgery::releaseCutter() {
    panel_tool::releaseKnife(stage, incisionParts(), heart::kIncision, false);
}
