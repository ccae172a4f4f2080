// How far a run got: every scene entered, and per level its visits, how many
// of its steps the best visit reached and how many visits ended in the
// celebration. A step is read from the level's own state every frame (the
// tool in hand, the knee's step number or the panel levels' next tray
// change) and each distinct value a visit sees counts once, so the count
// does not depend on a level numbering its steps in order. A level without a
// reader (a stand-in) reports its visits only.
#pragma once

#include <iosfwd>
#include <map>
#include <set>
#include <string>

#include "engine/trace/Trace.h"

namespace engine {
class Engine;
class Node;
}  // namespace engine

namespace sim {

struct LevelInfo {
    int number = 0;          // 1 to 10, as the level screen numbers them
    const char* layer = "";  // the game layer's class, as the trace names it
    int steps = 0;           // distinct step values of a whole play; 0: no reader
    int (*step)(engine::Node* layer) = nullptr;  // 0: none now
};

// Levels 1 to 10.
const LevelInfo* levelByNumber(int number);
const LevelInfo* levelByLayer(const std::string& layer);

class LevelReach {
public:
    struct Level {
        long visits = 0;
        int bestSteps = 0;
        long completed = 0;
        long allSteps = 0;  // visits that saw every step
        std::set<int> everSeen;            // step values any visit saw
        std::map<int, long> framesAt;      // frames played with each step value its visit's newest
    };

    // Sees every trace event.
    void record(const engine::TraceFields& event);
    // After each frame: the running level's step.
    void poll(engine::Engine& engine);

    const std::map<std::string, long>& scenes() const { return scenes_; }
    // By level number; only levels entered.
    const std::map<int, Level>& levels() const { return levels_; }
    // The report as lines, e.g. "level 1 Phase1_BabyBornView: 3 visits, 7 of 11 steps, completed 0",
    // each followed, while steps are missing, by the step values seen; then the
    // seconds played with each step value the newest of its visit, where a play lingers.
    void write(std::ostream& out) const;

private:
    void endVisit();

    std::map<std::string, long> scenes_;
    std::map<int, Level> levels_;
    const LevelInfo* visiting_ = nullptr;
    std::set<int> seen_;
    int newest_ = 0;  // the step this visit reached last for the first time
    bool completedNow_ = false;
};

}  // namespace sim
