// The aimed monkey: every choice still drawn from its seeded dice, but aimed
// at what the running scene offers, read before each event (TouchTargets):
// taps on menu items, seen sprites and the spots the level hit-tests, the
// hint's tap (again where the hand moves on), drags from an offered tool to a
// random point, an unseen node or the hint's end, rubs and holds of random
// length (also at a drag's end, the finger kept down), the back key,
// background and foreground pairs, and now and then a blind event. A steered
// drag is played a frame at a time: the nodes that moved as the finger did
// are what it carries, and the tool, or its tip (where the level says it put
// it, else an unseen node moving with it, else a corner of the tool's box),
// is brought to the goal, along the hint's path or on from one target to the
// nearest next, as pins and marks stand in a row. With a chosen level it mostly takes the way back in when outside.
// The same seed and game give the same events, so they replay as a script.
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "Monkey.h"
#include "Script.h"
#include "TouchTargets.h"

namespace engine {
class Engine;
}

namespace sim {

class AimedMonkey {
public:
    // level: 1 to 10 to keep going back into it; 0 for none.
    AimedMonkey(std::uint32_t seed, engine::Engine& engine, int level = 0);
    ~AimedMonkey();
    AimedMonkey(const AimedMonkey&) = delete;
    AimedMonkey& operator=(const AimedMonkey&) = delete;
    // One event as script commands, ending in a wait; or, while the event
    // steers a tool, its next frame (continues() says so).
    std::vector<Command> next();
    bool continues() const { return steer_.has_value() || tapsLeft_ > 0 || laidDown_; }

private:
    struct Stroke;
    // A drag steered frame by frame: what the finger carries (the nodes that
    // moved with it) is brought to each goal in turn, the seen tool to the
    // hint's end or an unseen tip to the nodes the level hit-tests.
    struct Place {
        engine::Vec2 at;
        engine::Rect box;
        bool seen = false;
        std::optional<engine::Vec2> tip;  // the tip the level last put, where this is that tool
    };
    struct Goal {
        engine::Vec2 at;
        bool byTip = false;  // bring the carried tool's tip there, else the tool
    };
    struct Steer {
        engine::Vec2 finger, lastFinger;
        Goal goal;
        std::optional<Goal> then;  // a second goal, set at the start
        int chainLeft = 0;  // goals still to come: each the nearest target not yet met
        std::vector<engine::Vec2> met;
        std::vector<engine::Vec2> trail;  // where the tip has been, a point every few units
        float speed = 10;
        long framesLeft = 0;
        // Frames to stay at each goal (a stitch may take a moment); the ones left at this one.
        long dwell = 0, dwellLeft = -1;
        // Where the tip is on the tool's box when no unseen node moves with
        // it: some levels test a corner or an edge of the tool's picture.
        engine::Vec2 boxTip{0.5f, 0.5f};
        std::optional<engine::Vec2> toldTip;  // where the level last said the tip is
        // Compared, never followed: they may be gone.
        const void* carriedSeen = nullptr;
        const void* carriedUnseen = nullptr;
        std::vector<std::pair<const void*, Place>> last;
    };
    std::vector<std::pair<const void*, Place>> places() const;
    void startSteer(const TouchTargets& t, std::vector<Command>& out);
    std::vector<Command> stepSteer();
    bool chainOn(Steer& st, engine::Vec2 tip);
    std::vector<Command> endSteer(Stroke& s, std::vector<Command>& out);

    engine::Vec2 pointIn(const engine::Rect& box);
    engine::Vec2 near(engine::Vec2 p, std::uint32_t spread);
    engine::Vec2 anywhere();
    const engine::Rect* pick(const std::vector<engine::Rect>& boxes);
    const engine::Rect* pickMark(const std::vector<engine::Rect>& marks);
    engine::Vec2 dragEnd(const TouchTargets& t);
    void followHint(const TouchTargets& t, std::vector<Command>& out);
    void joinPair(const TouchTargets& t, std::vector<Command>& out);
    void tapLaidDown(std::vector<Command>& out);
    void dragTool(const TouchTargets& t, std::vector<Command>& out);
    // After a drag reaches its end with the finger down: lift, rub or hold.
    void finish(Stroke& s);

    engine::Engine& engine_;
    int level_;
    MonkeyDice dice_;
    Monkey blind_;
    int line_ = 0;
    std::optional<Steer> steer_;
    unsigned long tipsSeen_ = 0;  // the level's tip reports read so far
    int tapsLeft_ = 0;  // taps still to come on the tap hint, wherever it moves
    // A tool just let go, tapped where it lies in the next event, as a tool
    // laid on the body may want; compared, never followed.
    const void* laidDown_ = nullptr;
};

}  // namespace sim
