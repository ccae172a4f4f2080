// Repeats start their inner action when they start and first act on the next
// frame. Repeat N: each pass ends with update(1) and stop and the next starts
// in the same frame with the time left over; passes are counted with integers
// over double time (exact up to 2147483647 passes); its stop stops only a
// running inner action. RepeatForever: never done; restarts without stop,
// carrying the time over; a 0 s inner action runs once a frame. Both run at most
// kMaxPassesPerFrame passes in one step and skip the rest (logged), so tiny
// passes never hang.
#pragma once

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/core/Ref.h"

namespace engine {

inline constexpr std::int64_t kMaxPassesPerFrame = std::int64_t{1} << 20;

class Repeat : public TimedAction {
public:
    // times >= 0 (0: does nothing and ends on the next frame); null for a null inner action.
    static Repeat* create(FiniteAction* inner, int times);
    bool init(FiniteAction* inner, int times);
    Repeat* clone() const override;
    // The reversed inner action, as often; null when it has no reverse.
    Repeat* reverse() const override;

    void startWithTarget(Node* target) override;
    void stop() override;
    void abandon() override;
    void update(double t) override;

    FiniteAction* getInnerAction() const { return inner_.get(); }
    int getTimes() const { return static_cast<int>(times_); }
    // Passes completed since the start.
    std::int64_t getCompletedPasses() const { return passes_; }

private:
    RefPtr<FiniteAction> inner_;
    std::int64_t times_ = 1;
    std::int64_t passes_ = 0;
    bool innerRunning_ = false;
    bool skipLogged_ = false;
};

class RepeatForever : public ActionEndless {
public:
    static RepeatForever* create(FiniteAction* inner);
    bool init(FiniteAction* inner);
    RepeatForever* clone() const override;
    RepeatForever* reverse() const override;

    void startWithTarget(Node* target) override;
    void abandon() override;
    void step(float dt) override;
    bool isDone() const override { return false; }

    FiniteAction* getInnerAction() const { return inner_.get(); }
    std::int64_t getCompletedPasses() const { return passes_; }

private:
    RefPtr<FiniteAction> inner_;
    double elapsed_ = 0;
    std::int64_t passes_ = 0;
    bool skipLogged_ = false;
};

}  // namespace engine
