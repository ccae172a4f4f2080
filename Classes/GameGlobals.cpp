/*
 * Holds the starting values of the shared state, and computes both screen factors afresh from the
 * current window size on each call.
 */
#include "GameGlobals.h"

#include "engine/scenes/SceneManager.h"

int whichLevel = 1;
int music = 1;
int effects = 1;
bool isStory = false;
bool isIphone5 = false;
int I5_Width = 0;
float ScalePixels = 100.0f;
const LanguageDictionary* towerPositions = nullptr;
std::shared_ptr<engine::SkeletonData> mydata[kSkeletonSlots];

namespace {
// Portrait: x by width / 768, y by height / 1024; landscape swaps the design sides.
bool wide(engine::Size s) { return s.width > s.height; }
}  // namespace

float screenFactorX() {
    engine::Size s = engine::SceneManager::getInstance().getWinSize();
    // A 1536 x 2048 window gives 1536 / 768 = 2; a square one counts as portrait.
    return s.width / (wide(s) ? 1024.0f : 768.0f);
}

float screenFactorY() {
    engine::Size s = engine::SceneManager::getInstance().getWinSize();
    return s.height / (wide(s) ? 768.0f : 1024.0f);
}
