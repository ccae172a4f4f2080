// The stitches (tool 19): the needle is dragged over the open stitches'
// arrows along the wound, one stitch at most every 0.1 s while the bar
// fills by 4; the first move after all 23 show closes the wound.
#include <algorithm>

#include "DragTool/LevelServices.h"
#include "DragTool/Tray.h"
#include "HeadSteps/Steps.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"

namespace head_steps {

namespace {

// Stitches 0 to 15 run down one side of the wound, 16 to 22 back along the other.
constexpr int kFirstOtherSide = 16;
constexpr float kArrowScale = 0.4f;

}  // namespace

void Steps::pickNeedle() {
    say(kNeedle);
    tapSound();
    const int n = std::min<int>({kStitches, static_cast<int>(m_.stitchImages.size()),
                                 static_cast<int>(m_.stitchPoints.size())});
    for (int j = 0; j < n; ++j) {
        engine::Sprite* a = arrow(j);
        if (!a || m_.stitchImages[static_cast<std::size_t>(j)]->getOpacity() != 0) continue;
        const Vec2 point = m_.stitchPoints[static_cast<std::size_t>(j)];
        const bool oneSide = j < kFirstOtherSide;
        a->stopAllActions();
        a->setRotation(oneSide ? -30 : 30);
        a->setScale(kArrowScale);
        a->setPosition(oneSide ? point + Vec2{15, 0} : point);
        drag_tool::bob(a, oneSide ? Vec2{-5, 5} : Vec2{-5, -5});
    }
}

void Steps::moveNeedle() {
    engine::Sprite* needle = tool(kNeedle);
    const int n = std::min<int>(kStitches, static_cast<int>(m_.stitchImages.size()));
    int stitched = 0;
    for (int j = 0; j < n; ++j) {
        engine::Sprite* a = arrow(j);
        engine::Sprite* stitch = m_.stitchImages[static_cast<std::size_t>(j)];
        if (meets(a) && a->getOpacity() == 255 && m_.progressBar->getNumberOfRunningActions() == 0) {
            say(kStitchVoice);
            const float at = m_.progressBar->getPercentage();
            // While the bar moves no other stitch is taken.
            m_.progressBar->runAction(engine::ProgressFromTo::create(0.1f, at, at + 4));
            level_kit::playEffect("stitches.mp3");
            parkArrow(j);
            if (needle->getNumberOfRunningActions() == 0)
                needle->runAction(engine::Sequence::create(engine::RotateTo::create(0.1f, 20),
                                                           engine::RotateTo::create(0.1f, 0)));
            // It shows once its actions have run, after this move.
            stitch->runAction(engine::Sequence::create(
                engine::FadeTo::create(0, 255), engine::ScaleTo::create(0, 0),
                engine::EaseBackOut::create(engine::ScaleTo::create(0, 1, 1))));
            engine::ParticleSystem* blood = level_kit::makeParticles("Blood_Fountain.plist");
            blood->setPosition(stitch->getPosition());
            blood->setScale(0.5f);
            m_.zoomLayer->addChild(blood, 5);
        }
        if (stitch->getOpacity() == 255) ++stitched;
        if (stitched != kStitches) continue;
        calls_.stopRedEffect();
        m_.progressBar->runAction(engine::ProgressFromTo::create(0.1f, m_.progressBar->getPercentage(), 100));
        finish(kNeedle);
        calls_.holdTouchOFF(2.0f);
        m_.progressFrame->runAction(
            engine::EaseBackIn::create(engine::MoveTo::create(0.7f, {384, 1024 + 80})));
        return;
    }
}

}  // namespace head_steps
