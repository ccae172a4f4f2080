// Tracks: looping against holding the end, which track wins, replacing and
// queueing entries (when a queued one starts), clearing, and bad requests.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "skeleton_TestSupport.h"
#include "storage_TestSupport.h"

namespace {

using engine::AnimationState;
using skeleton_test::readData;

// Keys are chosen so expected values can be worked out by hand: "one" turns b by 100 degrees in a
// second, "other" turns it the opposite way, and "c only" turns c by 50. "two" moves b along x for
// half a second and leaves rotation alone, so which of them posed the skeleton shows in separate
// values.
const char* const kTracks = R"({
  "bones": [ { "name": "root" }, { "name": "b", "parent": "root" }, { "name": "c", "parent": "root" } ],
  "animations": {
    "one": { "bones": { "b": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 100 } ] } } },
    "two": { "bones": { "b": { "translate": [ { "time": 0, "x": 0 }, { "time": 0.5, "x": 10 } ] } } },
    "other": { "bones": { "b": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": -100 } ] } } },
    "c only": { "bones": { "c": { "rotate": [ { "time": 0, "angle": 0 }, { "time": 1, "angle": 50 } ] } } }
  } })";

// Sixty frames make one second, so 30 frames bring "one" to 50 degrees. The fraction is not exact
// in float, hence the tolerances in the pose checks.
constexpr float kFrame = 1.0f / 60.0f;

// Gives each test its own skeleton and animation state built over the same data. Time advances in
// the state alone; the bones change only when the state is applied to the skeleton.
class SkeletonTracks : public ::testing::Test {
protected:
    void SetUp() override {
        data = readData(kTracks);
        // A fatal failure here keeps the test body from running with null pointers.
        ASSERT_TRUE(data);
        skeleton = std::make_unique<engine::Skeleton>(data);
        state = std::make_unique<AnimationState>(data);
    }
    // Advances n frames but poses the skeleton only once, at the end, so poses in between are
    // never applied.
    void frames(int n) {
        for (int i = 0; i < n; ++i) state->update(kFrame);
        state->apply(*skeleton);
    }
    engine::Bone& bone(const char* name) { return *skeleton->findBone(name); }
    // Names an empty track "(none)", so tests can compare text without checking for null first.
    std::string current(int track) {
        engine::TrackEntry* e = state->getCurrent(track);
        return e ? e->animation->name : "(none)";
    }

    std::shared_ptr<engine::SkeletonData> data;
    std::unique_ptr<engine::Skeleton> skeleton;
    std::unique_ptr<AnimationState> state;
};

TEST_F(SkeletonTracks, LoopingWrapsWhileAOneShotHoldsItsLastPose) {
    struct Case {
        bool loop;
        int frames;
        float rotation;
    };
    // At exactly 60 frames the two kinds part: a loop is back at 0, while a one-shot holds 100. At
    // 90 frames the loop is half a second into its second pass, giving 50 again.
    const Case cases[] = {
        {true, 30, 50}, {true, 60, 0}, {true, 90, 50}, {true, 600, 0},
        {false, 30, 50}, {false, 60, 100}, {false, 90, 100}, {false, 600, 100},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frames << " frames" << (c.loop ? " looping" : ""));
        // Setting the animation again restarts it from time 0, so no case inherits the time of the
        // one before.
        ASSERT_TRUE(state->setAnimation(1, "one", c.loop));
        frames(c.frames);
        EXPECT_NEAR(bone("b").rotation, c.rotation, 1e-3);
        EXPECT_EQ(current(1), "one") << "a finished one-shot stays on its track";
    }
}

TEST_F(SkeletonTracks, HigherTrackWinsWhereBothKeyTheSameValue) {
    // Set the higher track first: the order of the calls must not matter.
    state->setAnimation(1, "other", true);
    // Both tracks key b's rotation, at +50 and -50 after 30 frames. Reading -50 shows that the
    // higher track replaces the lower one's value; adding them would give 0.
    state->setAnimation(0, "one", true);
    frames(30);
    EXPECT_NEAR(bone("b").rotation, -50, 1e-3);

    // Only track 0 starts over here. Track 1 runs on to 45 frames, or -75 degrees, while "c only"
    // is a quarter second in, at 12.5.
    state->setAnimation(0, "c only", true);
    frames(15);
    EXPECT_NEAR(bone("b").rotation, -75, 1e-3);
    EXPECT_NEAR(bone("c").rotation, 12.5, 1e-3) << "a lower track still poses what the higher one leaves alone";
}

TEST_F(SkeletonTracks, SetAnimationRestartsAndDropsTheQueue) {
    state->setAnimation(0, "one", false);
    frames(30);
    state->addAnimation(0, "two", false, 0);
    engine::TrackEntry* e = state->setAnimation(0, "other", false);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->time, 0);
    // Applied without an update, so the pose is that of "other" at time 0, replacing the 50
    // degrees left by "one".
    state->apply(*skeleton);
    EXPECT_NEAR(bone("b").rotation, 0, 1e-4);
    // Two seconds, well past the point where "two" would have taken over had it stayed in the
    // queue.
    frames(120);
    EXPECT_EQ(current(0), "other");
    EXPECT_NEAR(bone("b").x, 0, 1e-4) << "the dropped entry never plays";
}

// When a queued entry takes over, frame by frame.
TEST_F(SkeletonTracks, QueuedEntriesStartOnTheRightFrame) {
    struct Case {
        const char* name;
        std::function<void(AnimationState&)> setUp;
        std::vector<std::pair<int, const char*>> expect;  // frames since set-up, current animation
    };
    // Makes a set-up step that plays n frames before queueing. Those frames are not counted in
    // expect: after 75 of them a one-second loop is 15 frames into its second pass, so 45 remain
    // before the switch.
    auto framesThenAdd = [this](int n, const char* name, bool loop, float delay) {
        return [this, n, name, loop, delay](AnimationState& s) {
            for (int i = 0; i < n; ++i) s.update(kFrame);
            s.addAnimation(0, name, loop, delay);
        };
    };
    // A positive delay counts from the start of the entry before: 0.25 s is 15 frames. Zero or
    // less counts from its end: -0.5 on a one-second animation gives 0.5 s, or 30 frames. Most
    // cases check the frame before the switch as well as the switch itself.
    const Case cases[] = {
        {"after a one-shot ends", [](AnimationState& s) { s.setAnimation(0, "one", false); s.addAnimation(0, "two", false, 0); },
         {{59, "one"}, {60, "two"}}},
        {"after a positive delay", [](AnimationState& s) { s.setAnimation(0, "one", false); s.addAnimation(0, "two", false, 0.25f); },
         {{14, "one"}, {15, "two"}}},
        {"a negative delay counts back from the end",
         [](AnimationState& s) { s.setAnimation(0, "one", false); s.addAnimation(0, "two", false, -0.5f); },
         {{29, "one"}, {30, "two"}}},
        {"a loop finishes the pass it is in",
         [&](AnimationState& s) { s.setAnimation(0, "one", true); framesThenAdd(75, "two", false, 0)(s); },
         {{44, "one"}, {45, "two"}}},
        {"a chain plays in order",
         [](AnimationState& s) {
             s.setAnimation(0, "one", false);
             s.addAnimation(0, "two", false, 0);
             // Waits for "two", not for "one": 60 frames plus the 30 that "two" lasts make 90.
             s.addAnimation(0, "other", false, 0);
         },
         {{59, "one"}, {60, "two"}, {89, "two"}, {90, "other"}, {300, "other"}}},
        {"an empty track starts at once", [](AnimationState& s) { s.addAnimation(0, "two", true, 0); }, {{0, "two"}}},
        {"an empty track waits out the delay", [](AnimationState& s) { s.addAnimation(0, "two", true, 0.5f); },
         {{0, "(none)"}, {29, "(none)"}, {30, "two"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh state for each case, so no track or queue is left over from the last.
        state = std::make_unique<AnimationState>(data);
        c.setUp(*state);
        // Carries on from one expectation to the next, so the frames in a case must be listed in
        // rising order. Frame 0 is checked before any update.
        int at = 0;
        for (auto [frame, name] : c.expect) {
            for (; at < frame; ++at) state->update(kFrame);
            EXPECT_EQ(current(0), name) << "at frame " << frame;
        }
    }
}

TEST_F(SkeletonTracks, TimePastTheSwitchCarriesOver) {
    state->setAnimation(0, "one", false);
    state->addAnimation(0, "two", false, 0);
    // 75 frames are 1.25 s. "one" uses up the first second and "two" starts with the remaining
    // 0.25 s, half of its length, which puts x at 5.
    frames(75);
    ASSERT_EQ(current(0), "two");
    EXPECT_NEAR(state->getCurrent(0)->time, 0.25, 1e-5);
    EXPECT_NEAR(bone("b").x, 5, 1e-3);
    EXPECT_NEAR(bone("b").rotation, 0, 1e-4) << "the finished entry no longer poses";
}

TEST_F(SkeletonTracks, ClearingReturnsToTheSetupPose) {
    state->setAnimation(0, "c only", false);
    state->setAnimation(1, "one", false);
    frames(30);
    state->clearTrack(1);
    // No time passes between clearing and applying, so c stays at 25 while b, already turned to
    // 50, has to come back to 0.
    state->apply(*skeleton);
    EXPECT_NEAR(bone("b").rotation, 0, 1e-4);
    EXPECT_NEAR(bone("c").rotation, 25, 1e-3);
    EXPECT_EQ(current(1), "(none)");
    state->clearTracks();
    frames(10);
    EXPECT_NEAR(bone("c").rotation, 0, 1e-4);
    EXPECT_EQ(current(0), "(none)");
}

TEST_F(SkeletonTracks, TimeScaleSpeedsEveryTrack) {
    state->setTimeScale(2);
    state->setAnimation(0, "one", true);
    state->setAnimation(3, "c only", true);
    // A quarter second at double speed is half a second of animation: 50 degrees for "one" and 25
    // for "c only".
    frames(15);
    EXPECT_NEAR(bone("b").rotation, 50, 1e-3);
    EXPECT_NEAR(bone("c").rotation, 25, 1e-3);
}

TEST_F(SkeletonTracks, BadRequestsLogAndLeaveTheTrackAsItWas) {
    // Must exist before the bad calls, since their log lines are read back from it.
    storage_test::RecordingEngine rec;
    state->setAnimation(0, "one", true);
    frames(30);
    EXPECT_EQ(state->setAnimation(0, "nope", true), nullptr);
    EXPECT_EQ(state->addAnimation(0, "nope", true, 0), nullptr);
    EXPECT_EQ(state->setAnimation(-1, "one", true), nullptr);
    // Compares the whole list, so an extra line, or one out of order, fails too.
    EXPECT_EQ(rec.logTexts(),
              (std::vector<std::string>{"Animation not found: nope", "Animation not found: nope", "Bad track index: -1"}));
    // 45 frames in total make 75 degrees. Had a refused call restarted the track, b would be at
    // 25.
    frames(15);
    EXPECT_EQ(current(0), "one");
    EXPECT_NEAR(bone("b").rotation, 75, 1e-3);
}

}  // namespace
