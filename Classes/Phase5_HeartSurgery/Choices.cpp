// The injection's and the cutter's choice layers: the syringe's pick-up and
// drop that open the first, the menus' callbacks, and the close tap above
// the plate, which confirms the look shown as OK does.
#include "HintAnimation.h"
#include "LevelKit.h"
#include "ParticleSetup.h"
#include "PanelTool/Motions.h"
#include "Phase5_HeartSurgery.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/nodes/Sprite.h"

#include <cstdio>
#include <string>

namespace {

constexpr int kInjection = 0;
constexpr int kCutter = 1;
constexpr int kPictures = 6;

void tapSound() { LevelKit::playEffect("tap button.mp3"); }

}  // namespace

void Phase5_HeartSurgery::InjectionAction() {
    traySyringe->stopAllActions();
    traySyringe->runAction(panel_tool::pulse(1.25f, 1.18f));
    syringeShadow->stopAllActions();
    syringeShadow->setVisible(false);
    hintAnimation->HideHint();
    hintAnimation->BlinkHint({568, 674});
    panel_tool::zoomIn(zoomLayer, {0.6f, 0.58f}, 1.18f, -45);
    layerDummy->setScale(30, 40);
}

void Phase5_HeartSurgery::dropSyringe() {
    const engine::Rect tip = layerDummy->getBoundingBox();
    if (!tip.intersectsRect(bodySyringe->getBoundingBox()) && !tip.intersectsRect(hintAnimation->hand->getBoundingBox()))
        return;
    currentTool = 0;
    layerDummy->setScale(1);
    CreateInjectionSelectionLayer();
    traySyringe->stopAllActions();
    traySyringe->runAction(engine::Sequence::create(engine::JumpTo::create(0.5f, {576, 834}, 300, 1),
                                                    engine::Hide::create(), engine::Place::create({10000, 100000})));
    bodySyringe->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::Show::create()));
    hintAnimation->HideHint();
    stepBurst(bodySyringe->getPosition(), 0.5f);
}

void Phase5_HeartSurgery::CreateInjectionSelectionLayer() {
    selectionMode = 1;
    selectionLayer[kInjection].open(this, "Panel_Injection_%d.png", kPictures,
                                    [this](engine::Ref* item) { MenuSelector(item); });
}

void Phase5_HeartSurgery::CreateCutterSelection2Layer() {
    selectionMode = 2;
    cutterChoice = 10;
    selectionLayer[kCutter].open(this, "Panel_Cutter_%d.png", kPictures,
                                 [this](engine::Ref* item) { MenuSelector2(item); });
}

// The syringe is loaded with the look chosen; it waits hidden above the site.
static void loadSyringe(Phase5_HeartSurgery& level) {
    level.currentTool = 2;
    level.traySyringe->stopAllActions();
    level.traySyringe->setVisible(false);
    level.traySyringe->setPosition(576, 834);
    level.traySyringe->setTexture(LevelKit::numbered("InjectionOnBody%d_1.png", level.injectionChoice));
}

void Phase5_HeartSurgery::MenuSelector(engine::Ref* item) {
    int tag = 0;
    switch (selectionLayer[kInjection].press(item, tag)) {
        case panel_tool::ChoiceLayer::Press::Picture:
            bodySyringe->setTexture(LevelKit::numbered("InjectionOnBody%d.png", tag));
            injectionChoice = tag;
            break;
        case panel_tool::ChoiceLayer::Press::Ok:
            selectionMode = 0;
            tapSound();
            selectionLayer[kInjection].park();
            hintAnimation->HideHint();
            hintAnimation->OneWayHintAnimation(0, 590, 600, 544, 590, 10000, 1);
            loadSyringe(*this);
            TouchOn();
            break;
        default:
            break;
    }
}

void Phase5_HeartSurgery::MenuSelector2(engine::Ref* item) {
    int tag = 0;
    switch (selectionLayer[kCutter].press(item, tag)) {
        case panel_tool::ChoiceLayer::Press::Picture:
            cutter->setTexture(LevelKit::numbered("Use_Cutter_%d.png", tag));
            cutterChoice = tag;
            break;
        case panel_tool::ChoiceLayer::Press::Ok:
            selectionMode = 0;
            tapSound();
            selectionLayer[kCutter].park();
            hintAnimation->HideHint();
            hintAnimation->OneWayHintAnimation(0, 377, 750, 378, 249, 10000, 1);
            TouchOn();
            cutter->setTexture(LevelKit::numbered("Use_Cutter_%d.png", cutterChoice));
            break;
        default:
            break;
    }
}

void Phase5_HeartSurgery::closeChoiceLayer() {
    if (touchPoint.y <= panel_tool::ChoiceLayer::kCloseAboveY) return;
    if (selectionMode == 2) {
        selectionMode = 0;
        tapSound();
        selectionLayer[kCutter].park();
        TouchOn();
        cutter->setTexture(LevelKit::numbered("Use_Cutter_%d.png", cutterChoice));
        hintAnimation->HideHint();
        hintAnimation->OneWayHintAnimation(0, 377, 750, 378, 249, 10000, 1);
        selectionLayer[kCutter].remove();
    } else if (selectionMode == 1) {
        selectionMode = 0;
        tapSound();
        selectionLayer[kInjection].park();
        hintAnimation->HideHint();
        hintAnimation->OneWayHintAnimation(0, 755, 600, 663, 600, 10000, 1);
        loadSyringe(*this);
        selectionLayer[kInjection].remove();
        TouchOn();
    }
}
