// The game's shared state: plain globals that screens and levels read and
// write on the engine's thread. Each is defined once, in GameGlobals.cpp.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class SkeletonData;
}

extern int whichLevel;     // chosen level 1..10; 0 on the main screen
extern int music;          // sound switch: 1 on, 0 off
extern int effects;        // voice switch: 1 on, 0 off
extern bool isStory;       // the story popup shows
extern bool isIphone5;     // true after launch; read by layouts
extern int I5_Width;       // 44 after launch; read by layouts
extern float ScalePixels;  // the host's last banner report plus 1

// The localisation dictionary (key -> texts by language number), loaded once at
// launch and kept for the process.
using LanguageDictionary = std::map<std::string, std::vector<std::string>>;
extern const LanguageDictionary* towerPositions;

// Parsed skeleton data by slot; slot 0 is never used.
inline constexpr int kSkeletonSlots = 200;
extern std::shared_ptr<engine::SkeletonData> mydata[kSkeletonSlots];

// The x and y screen factors: window size over the design size (1.0 under
// the fixed 768 x 1024 design resolution).
float screenFactorX();
float screenFactorY();
