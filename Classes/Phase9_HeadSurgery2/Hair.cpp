// The haircut, the level's first step: the hair is a picture drawn once into
// a render texture above the patient, and the trimmer's brush erases it
// along the finger's path. The step is judged by 63 hidden points, not by
// pixels: it is done once the brush has touched every one of them, and then
// what hair is left goes at once.
#include <algorithm>
#include <cmath>

#include "DragTool/LevelServices.h"
#include "Phase9_HeadSurgery2.h"
#include "Phase9_HeadSurgery2/DragRules.h"
#include "Phase9_HeadSurgery2/Head2Data.h"
#include "SettingPanel.h"
#include "TipProbe.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/scenes/SceneManager.h"

void Phase9_HeadSurgery2::buildHair() {
    using namespace head2;
    hairSprite = level_kit::addSprite(zoomLayer, "V9_Hair_New.png", kHairAt, 0);
    // Drawn into the hair, the brush clears where it is opaque.
    eraserBrush->setBlendFunc(engine::BlendFunc::erase());

    const engine::Size win = engine::SceneManager::getInstance().getWinSize();
    hairLayer = engine::RenderTexture::create(static_cast<int>(win.width), static_cast<int>(win.height));
    if (hairLayer) {
        hairLayer->setPosition(win.width / 2, win.height / 2);
        zoomLayer->addChild(hairLayer, 5);
        // The hair lands at its own place in the texture, whatever the zoom is
        // now; drawn on a worker, not in the frame that builds the level (its
        // first drawing uploads the level's other pictures meanwhile).
        hairLayer->drawAhead(hairSprite);
    }
    hairSprite->setPosition(level_kit::kParked);
}

void Phase9_HeadSurgery2::Arrange_Hidden_Points() {
    hiddenPoints.assign(std::begin(head2::kHiddenPointsAt), std::end(head2::kHiddenPointsAt));
    for (std::size_t i = 0; i < hiddenPoints.size() && i < std::size(hiddenPointSprites); ++i) {
        // Transparent throughout; only its visibility says whether it is trimmed.
        engine::Sprite* marker = level_kit::addSprite(zoomLayer, "V9_Dummy.png", hiddenPoints[i], 20);
        marker->setOpacity(0);
        hiddenPointSprites[i] = marker;
    }
}

// The trimmer's move: it follows the finger as its moving copy and the brush
// erases from this touch point back towards the last, one sample a unit.
bool Phase9_HeadSurgery2::moveTrimmer() {
    if (currentTool != head2::kTrimmerHeld) return false;
    if (Setting9) Setting9->setVisible(false);
    movePanelTools(panelTouchPoint);
    if (movingTouch_) {
        trimAlong(convertToNodeSpace(movingTouch_->getLocation()),
                  convertToNodeSpace(movingTouch_->getPreviousLocation()));
    }
    return true;
}

namespace {
// Each stamp is an erase of the brush's mask (360 across, its disc 288)
// straight onto the pixels, tens of microseconds. A stamp every 4 units, and
// no more than 24 over any sweep, keep a pixel the disc passes under at least
// a dozen stamps, so no hair shows between them.
constexpr int kStampSpacing = 4;
constexpr int kMostSamples = 24;
}  // namespace

void Phase9_HeadSurgery2::trimAlong(engine::Vec2 current, engine::Vec2 previous) {
    eraserBrush->setScale(head2::kBrushScale);
    // The trimmer's working end is the brush's first sample, under the finger now.
    TipProbe::report(movingTrimmer, drag_tool::convertBetween(this, current + head2::kBrushShift, panelLayer));
    const float d = current.distance(previous);
    if (hairLayer) {
        hairLayer->begin();
        if (d > 1.0f) {
            // A sample every few units for a slow finger; a fast sweep spreads kMostSamples
            // over its length, and the last stays where it was, near the previous point.
            const int n = static_cast<int>(d);
            const int stride = std::max(kStampSpacing, n / kMostSamples);
            auto sample = [&](int i) {
                const float t = static_cast<float>(i) / d;
                eraserBrush->setPosition(current + (previous - current) * t + head2::kBrushShift);
                hairLayer->visit(eraserBrush);
            };
            for (int i = 0; i < n; i += stride) sample(i);
            if ((n - 1) % stride != 0) sample(n - 1);
        }
        hairLayer->end();
    }
    // Where the stroke left the brush: its last sample, near the previous point.
    InterSect_Hidden_Points(eraserBrush);
    if (Check_Hidden_Points()) finishTrimming();
}

void Phase9_HeadSurgery2::InterSect_Hidden_Points(engine::Sprite* brush) {
    if (!brush) return;
    const engine::Rect reach = brush->getBoundingBox();
    for (std::size_t i = 0; i < hiddenPoints.size() && i < std::size(hiddenPointSprites); ++i) {
        engine::Sprite* marker = hiddenPointSprites[i];
        if (!marker || !reach.intersectsRect(marker->getBoundingBox())) continue;
        drag_tool::parkArrow(markerArrows[0]);
        playSfx("hair trimmer.mp3");
        if (!marker->isVisible()) continue;
        engine::ParticleSystem* cut = level_kit::addParticles(zoomLayer, "eyebrow_pra.plist", brush->getPosition(), 5);
        cut->setScale(0.7f);
        marker->setVisible(false);
    }
}

bool Phase9_HeadSurgery2::Check_Hidden_Points() {
    std::size_t trimmed = 0;
    for (std::size_t i = 0; i < hiddenPoints.size() && i < std::size(hiddenPointSprites); ++i)
        if (hiddenPointSprites[i] && !hiddenPointSprites[i]->isVisible()) ++trimmed;
    return trimmed == hiddenPoints.size();
}

// Every hidden point touched: the hair left goes at once and the trimmer
// rides out of sight by the tray.
void Phase9_HeadSurgery2::finishTrimming() {
    if (Setting9) Setting9->setVisible(true);
    currentTool = 0;
    toolNo = head2::kTrimmer;
    // With no hair left its window-sized texture shows nothing: it goes, pixels and all.
    if (hairLayer) hairLayer->removeFromParent();
    hairLayer = nullptr;
    movingTrimmer->stopAllActions();
    returnCopy(movingTrimmer, 1.0f);
    ToolComplete();
}
