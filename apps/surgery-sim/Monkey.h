// The monkey: random play over the whole 768 x 1024 design space, seeded, so
// one seed always plays the same events. Each event is a tap, drag, rub, hold,
// a touch cancelled part way, a back key or a background/foreground pair,
// followed by a short wait; none lasts more than 1.5 s of game time. Its own generator, so the game's random
// source sees the same draws whether or not the monkey plays.
#pragma once

#include <cstdint>
#include <random>
#include <vector>

#include "Script.h"

namespace sim {

// The monkeys' draws, apart from the engine's, which use the same seed.
class MonkeyDice {
public:
    explicit MonkeyDice(std::uint32_t seed);
    // Uniform in [0, n); the mapping is ours so every library plays the same.
    std::uint32_t below(std::uint32_t n);
    std::uint32_t between(std::uint32_t lo, std::uint32_t hi) { return lo + below(hi - lo + 1); }
    // A whole number of frames from lo to hi, in seconds.
    double frames(std::uint32_t lo, std::uint32_t hi) { return between(lo, hi) / 60.0; }

private:
    std::mt19937 gen_;
};

class Monkey {
public:
    static constexpr double kLongestEventSeconds = 1.5;

    explicit Monkey(std::uint32_t seed);
    // One event as script commands (the gesture, then its wait).
    std::vector<Command> next();

private:
    Command point(CommandKind kind);

    MonkeyDice dice_;
    int line_ = 0;
};

}  // namespace sim
