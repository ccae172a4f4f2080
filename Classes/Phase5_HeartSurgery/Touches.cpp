// The heart level's three touch handlers: the pick-up chain and the tap modes
// on touch down, each tool's drag on touch moved, and on release the tool in
// hand going home with the gate shut until it is there.
#include "HintAnimation.h"
#include "LevelKit.h"
#include "PanelTool/GuideArrows.h"
#include "PanelTool/Motions.h"
#include "PanelTool/TouchPoints.h"
#include "LocalZOrderAction.h"
#include "Phase5_HeartSurgery.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"

#include <algorithm>

namespace {

void tapSound() { LevelKit::playEffect("tap button.mp3"); }

bool hits(const engine::Node* node, engine::Vec2 p) { return node->getBoundingBox().containsPoint(p); }

}  // namespace

bool Phase5_HeartSurgery::onTouchesBegan(engine::Touch* touch, engine::Event*) {
    const auto points = panel_tool::touchPointsOf(touch, this, panelLayer, zoomLayer);
    touchPoint = points.level;
    panelPoint = points.panel;
    zoomPoint = points.zoom;
    if (selectionMode != 0) {
        closeChoiceLayer();
        return true;
    }
    pickUp();
    tapModes();
    // The second cotton comes last, and not while the chest is being closed.
    if (currentTool == 0 && hits(greenCotton, panelPoint)) {
        currentTool = 13;
        GreenLiquidCottonAction();
        tapSound();
    }
    return true;
}

// The first tool under the finger is taken; every row but the loaded
// injection needs an empty hand.
bool Phase5_HeartSurgery::pickUp() {
    struct Row {
        engine::Sprite* Phase5_HeartSurgery::*tool;
        bool onTray;  // tested with the tray's point, else the level's
        int number;
        void (Phase5_HeartSurgery::*action)();
    };
    static constexpr Row kChain[] = {
        {&Phase5_HeartSurgery::traySyringe, false, 1, &Phase5_HeartSurgery::InjectionAction},
        {&Phase5_HeartSurgery::redBottle, true, 3, &Phase5_HeartSurgery::RedLiquidBottelAction},
        {&Phase5_HeartSurgery::redCotton, true, 4, &Phase5_HeartSurgery::RedLiquidCottonAction},
        {&Phase5_HeartSurgery::marker, false, 5, &Phase5_HeartSurgery::MarkerAction},
        {&Phase5_HeartSurgery::cutter, true, 6, &Phase5_HeartSurgery::CutterAction},
        {&Phase5_HeartSurgery::connecterTool, true, 7, &Phase5_HeartSurgery::ConnecterAction},
        {&Phase5_HeartSurgery::scissor, true, 8, &Phase5_HeartSurgery::SnissorAction},
        {&Phase5_HeartSurgery::newHeart, true, 9, nullptr},
        {&Phase5_HeartSurgery::paddleLeft, true, 10, &Phase5_HeartSurgery::Electric_ToolAction},
        {&Phase5_HeartSurgery::stapler, false, 11, &Phase5_HeartSurgery::Stepler_ToolAction},
        {&Phase5_HeartSurgery::greenBottle, true, 12, &Phase5_HeartSurgery::GreenLiquidBottelAction},
    };
    if (currentTool == 2) {
        if (!hits(bodySyringe, zoomPoint)) return false;
        giveInjection();
        return true;
    }
    if (currentTool != 0) return false;
    for (const Row& row : kChain) {
        engine::Sprite* tool = this->*(row.tool);
        if (!hits(tool, row.onTray ? panelPoint : touchPoint)) continue;
        if (row.number == 9 && zoomLayer->getTag() == kPopupOpenTag) continue;
        // The finished stapler on its way home is not a tool to pick again.
        if (row.number == 11 && stapler->getNumberOfRunningActions() != 0) continue;
        currentTool = row.number;
        if (row.number == 9) {
            newHeart->setPosition(touchPoint.x, touchPoint.y - 500);
            setAero({389, 596}, 1.0f, -90, zoomLayer);
            hintAnimation->HideHint();
            HeartAction();
        } else {
            (this->*(row.action))();
        }
        tapSound();
        return true;
    }
    return false;
}

void Phase5_HeartSurgery::tapModes() {
    if (currentTool == 200 && hits(bodyConnecter, zoomPoint) && retractorCount <= 3) openingTap();
    if (currentTool == 201 && hits(bodyScissor, zoomPoint) && scissorCuts <= 2 &&
        bodyScissor->getNumberOfRunningActions() == 0)
        cuttingTap();
    if (currentTool == 202 && hits(chestHeart, zoomPoint) && chestHeart->getNumberOfRunningActions() == 0)
        liftOldHeart();
    if (currentTool == 205 && hits(bodyConnecter, zoomPoint) && retractorCount > 0) closingTap();
}

void Phase5_HeartSurgery::onTouchesMoved(engine::Touch* touch, engine::Event*) {
    const auto points = panel_tool::touchPointsOf(touch, this, panelLayer, zoomLayer);
    touchPoint = points.level;
    panelPoint = points.panel;
    zoomPoint = points.zoom;
    if (selectionMode != 0) return;
    dragTool();
}

void Phase5_HeartSurgery::onTouchesEnded(engine::Touch* touch, engine::Event*) {
    const auto points = panel_tool::touchPointsOf(touch, this, panelLayer, zoomLayer);
    touchPoint = points.level;
    panelPoint = points.panel;
    zoomPoint = points.zoom;
    if (selectionMode != 0) return;
    releaseTool();
    if (currentTool >= 1 && currentTool <= 199 && currentTool != 2) {
        currentTool = 0;
        TouchOff();
    }
    engine::log("this ccp(POSX*%2.0f,POSY*%2.0f)", touchPoint.x, touchPoint.y);
    engine::log("Main ccp(POSX*%2.0f,POSY*%2.0f)", zoomPoint.x, zoomPoint.y);
    engine::log("Tool ccp(POSX*%2.0f,POSY*%2.0f)", panelPoint.x, panelPoint.y);
}

void Phase5_HeartSurgery::releaseTool() {
    auto goHome = [this](engine::Sprite* tool, engine::Vec2 home, float scale = 1.0f, bool opens = true) {
        tool->stopAllActions();
        if (opens)
            tool->runAction(engine::Sequence::create(panel_tool::homeTo(home, scale),
                                                     engine::CallFunc::create([this] { TouchOn(); })));
        else
            tool->runAction(panel_tool::homeTo(home, scale));
    };
    auto showShadow = [](engine::Sprite* shadow) {
        shadow->stopAllActions();
        shadow->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::Show::create()));
    };
    auto capBack = [](engine::Sprite* cap) {
        cap->stopAllActions();
        cap->runAction(engine::Sequence::create(engine::JumpTo::create(0.5f, {398, 255}, 250, 1),
                                                LocalZOrderAction::create(1)));
    };
    switch (currentTool) {
        case 1:
            goHome(traySyringe, {504, 100});
            showShadow(syringeShadow);
            layerDummy->setScale(1);
            panel_tool::zoomBack(zoomLayer, {0.6f, 0.58f}, true);
            hintFromTray(450, 112, 568, 674);
            break;
        case 3:
            goHome(redBottle, {403, 41});
            showShadow(redBottleShadow);
            capBack(redCap);
            setHintLayerZ(100);
            hintFromTray(428, 112, 389, 507);
            break;
        case 4:
            goHome(redCotton, {350, 70});
            showShadow(redCottonShadow);
            panel_tool::zoomBack(zoomLayer, {0.5f, 0.5f});
            hintFromTray(428, 112, 389, 507);
            break;
        case 5:
            goHome(marker, {480, 105});
            showShadow(markerShadow);
            panel_tool::clearArrows(zoomLayer, arrowTag);
            hintFromTray(428, 112, 389, 730);
            break;
        case 6:
            goHome(cutter, cutterHome);
            showShadow(cutterShadow);
            if (cutterHome == engine::Vec2{485, 268}) {
                setHintLayerZ(100);
                hintFromTray(428, 112, 389, 730);
            } else {
                hintAnimation->HideHint();
                hintAnimation->OneWayHintAnimation(0, chestPoint->getPositionX(), chestPoint->getPositionY(), 378,
                                                   249, 10000, 1);
            }
            break;
        case 7:
            goHome(connecterTool, {381, 44});
            hintFromTray(428, 112, 389, 507);
            break;
        case 8:
            goHome(scissor, {384, 46});
            showShadow(scissorShadow);
            setHintLayerZ(100);
            hintFromTray(428, 112, 389, 507);
            break;
        case 9:
            goHome(newHeart, {403, -241}, 0.5f);
            panel_tool::removeArrow(zoomLayer, arrowTag - 1);
            panel_tool::zoomBack(zoomLayer, {0.5f, 0.6f});
            hintFromTray(442, 74, 472, 523);
            break;
        case 10:
            goHome(paddleLeft, {464, 59});
            goHome(paddleRight, {464, 59}, 1.0f, false);
            hintFromTray(428, 112, 389, 507);
            break;
        case 11:
            goHome(stapler, {241, 138});
            showShadow(staplerShadow);
            panel_tool::clearArrows(zoomLayer, arrowTag);
            hintFromTray(428, 112, 389, 507);
            break;
        case 12:
            goHome(greenBottle, {403, 41});
            showShadow(greenBottleShadow);
            capBack(greenCap);
            setHintLayerZ(100);
            hintFromTray(428, 112, 389, 507);
            break;
        case 13:
            hintAnimation->HideRoundHint1();
            goHome(greenCotton, {350, 70});
            showShadow(greenCottonShadow);
            panel_tool::zoomBack(zoomLayer, {0.5f, 0.5f});
            hintFromTray(428, 112, 389, 507);
            break;
        case 203:
            currentTool = 202;
            panel_tool::removeArrow(panelLayer, arrowTag - 1);
            liftedHeart->stopAllActions();
            liftedHeart->runAction(engine::Sequence::create(panel_tool::homeTo({403, 619}), engine::Hide::create(),
                                                            engine::CallFunc::create([this] { TouchOn(); })));
            chestHeart->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::Show::create()));
            hintFromTray(472, 523, 442, 74);
            break;
        default:
            break;
    }
}
