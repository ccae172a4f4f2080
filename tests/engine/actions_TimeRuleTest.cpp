// The time rule of every action kind, frame by frame: when an action first
// acts, when it ends and when stop is called, alone and inside the containers.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "actions_TestSupport.h"
#include "engine/actions/Actions.h"
#include "engine/nodes/PointArray.h"
#include "engine/nodes/Sprite.h"

namespace {

using namespace engine;
using actions_test::ActionTest;
using actions_test::Journal;
using actions_test::Recorder;
using Frames = std::vector<std::uint64_t>;

// Compared with == in endFrame and kindParamName, so durations must come from these constants and
// not be computed again another way.
constexpr float kOneFrame = 1.0f / 60;
// Ends between two frames: the action finishes on frame 2 with half a frame left over, which is
// what shows whether a repeat carries time on.
constexpr float kFrameAndHalf = 1.5f / 60;

// ---- a recording action in each context ----

enum class Context { Alone, InSequence, InRepeat3, InRepeatForever };

// Frame numbers as Journal::frames returns them. Frame 0 is before the first step, that is inside
// runAction, and an end is an update with t exactly 1.
struct Expect {
    Frames starts, ends, stops;
};

struct RuleCase {
    const char* name;
    Context context;
    float duration;
    // Goes past the last expected event wherever the action finishes, so a late extra start, end
    // or stop would show up in the lists.
    int frames;  // frames to step
    Expect rec;  // the recording action
    Expect tail; // the 0 s action after it in the sequence (InSequence only)
};

// Pass ends round up to whole frames, but the passes themselves keep exact time. With 1.5 frames
// per pass, the ends fall at 1.5, 3 and 4.5 frames and show on frames 2, 3 and 5. If each pass
// began afresh on a frame, they would show on 2, 4 and 6. A frame listed twice means the event
// happened twice in it.
const RuleCase kRuleCases[] = {
    // Alone: started in runAction, acts from the next frame, stopped by the manager at its end.
    {"alone_0s", Context::Alone, 0, 3, {{0}, {1}, {1}}, {}},
    {"alone_1frame", Context::Alone, kOneFrame, 3, {{0}, {1}, {1}}, {}},
    {"alone_1_5frames", Context::Alone, kFrameAndHalf, 4, {{0}, {2}, {2}}, {}},
    {"alone_1s", Context::Alone, 1, 62, {{0}, {60}, {60}}, {}},
    // In a sequence: started when reached (its first step), stopped as it is passed;
    // the 0 s action after it runs in the same frame and is stopped with the sequence.
    {"sequence_0s", Context::InSequence, 0, 3, {{1}, {1}, {1}}, {{1}, {1}, {1}}},
    {"sequence_1frame", Context::InSequence, kOneFrame, 3, {{1}, {1}, {1}}, {{1}, {1}, {1}}},
    {"sequence_1_5frames", Context::InSequence, kFrameAndHalf, 4, {{1}, {2}, {2}}, {{2}, {2}, {2}}},
    {"sequence_1s", Context::InSequence, 1, 62, {{1}, {60}, {60}}, {{60}, {60}, {60}}},
    // Repeat 3: stopped and started again at every pass end, in the frame the pass ends.
    {"repeat3_0s", Context::InRepeat3, 0, 3, {{0, 1, 1}, {1, 1, 1}, {1, 1, 1}}, {}},
    {"repeat3_1frame", Context::InRepeat3, kOneFrame, 5, {{0, 1, 2}, {1, 2, 3}, {1, 2, 3}}, {}},
    {"repeat3_1_5frames", Context::InRepeat3, kFrameAndHalf, 7, {{0, 2, 3}, {2, 3, 5}, {2, 3, 5}}, {}},
    {"repeat3_1s", Context::InRepeat3, 1, 182, {{0, 60, 120}, {60, 120, 180}, {60, 120, 180}}, {}},
    // Repeat forever: started again at every pass end without stop; a 0 s action once a frame.
    {"forever_0s", Context::InRepeatForever, 0, 4, {{0, 1, 2, 3, 4}, {1, 2, 3, 4}, {}}, {}},
    {"forever_1frame", Context::InRepeatForever, kOneFrame, 4, {{0, 1, 2, 3, 4}, {1, 2, 3, 4}, {}}, {}},
    {"forever_1_5frames", Context::InRepeatForever, kFrameAndHalf, 9,
     {{0, 2, 3, 5, 6, 8, 9}, {2, 3, 5, 6, 8, 9}, {}}, {}},
    {"forever_1s", Context::InRepeatForever, 1, 181, {{0, 60, 120, 180}, {60, 120, 180}, {}}, {}},
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base next to the one from ActionTest.
class TimeRuleOfRecorder : public ActionTest, public ::testing::WithParamInterface<RuleCase> {};

// Builds the action for the row's context, runs it for the given number of frames and then
// compares the journal with the table. The journal is read by name, so "rec" and "tail" must match
// the names given to the recorders.
TEST_P(TimeRuleOfRecorder, StartsEndsAndStopsOnTheRightFrames) {
    const RuleCase& c = GetParam();
    Node* node = makeNode();
    Recorder* rec = Recorder::create(journal_, "rec", c.duration);
    Action* action = nullptr;
    switch (c.context) {
        case Context::Alone: action = rec; break;
        // The tail lasts 0 s, so its start frame shows whether the sequence moves on within the
        // frame in which the recorder ends.
        case Context::InSequence: action = Sequence::create(rec, Recorder::create(journal_, "tail", 0)); break;
        case Context::InRepeat3: action = Repeat::create(rec, 3); break;
        case Context::InRepeatForever: action = RepeatForever::create(rec); break;
    }
    ASSERT_NE(action, nullptr);
    node->runAction(action);
    EXPECT_TRUE(journal_.frames("rec", "update").empty()) << "runAction must not step";
    stepFrames(c.frames);

    auto updates = journal_.frames("rec", "update");
    // Has to stop the test, since front() on an empty vector is undefined.
    ASSERT_FALSE(updates.empty());
    EXPECT_EQ(updates.front(), 1u) << "a timed action first acts on the next frame";
    // Whole lists are compared, so order and duplicates count as well: {0, 1, 1} asks for two
    // starts within frame 1.
    EXPECT_EQ(journal_.frames("rec", "start"), c.rec.starts);
    EXPECT_EQ(journal_.frames("rec", "end"), c.rec.ends);
    EXPECT_EQ(journal_.frames("rec", "stop"), c.rec.stops);
    if (c.context == Context::InSequence) {
        EXPECT_EQ(journal_.frames("tail", "start"), c.tail.starts);
        EXPECT_EQ(journal_.frames("tail", "end"), c.tail.ends);
        EXPECT_EQ(journal_.frames("tail", "stop"), c.tail.stops);
    }
    // Between its start and its last update no frame is skipped or doubled.
    const bool onePerFrame = c.duration > 0 && (c.context == Context::Alone || c.context == Context::InSequence);
    // The repeats are left out because a frame that ends one pass also updates the next, so its
    // number appears twice.
    for (std::size_t i = 1; onePerFrame && i < updates.size(); ++i) {
        EXPECT_EQ(updates[i], updates[i - 1] + 1) << "update " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Contexts, TimeRuleOfRecorder, ::testing::ValuesIn(kRuleCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The time past a pass's end goes to the next pass, in both repeats; only Repeat stops.
class PassCarry : public ActionTest, public ::testing::WithParamInterface<bool> {};

// With a pass of 1.5 frames, frame 1 is at 1 / 1.5 = 0.67. Frame 2 ends the pass with half a frame
// over, so the next pass starts at 0.5 / 1.5 = 0.33 in the same frame and ends exactly on frame 3.
TEST_P(PassCarry, NextPassGetsTheTimePastTheEnd) {
    const bool forever = GetParam();
    Recorder* rec = Recorder::create(journal_, "rec", kFrameAndHalf);
    // The cast gives both branches a common type; RepeatForever* and Repeat* do not convert to
    // each other.
    makeNode()->runAction(forever ? static_cast<Action*>(RepeatForever::create(rec)) : Repeat::create(rec, 3));
    stepFrames(3);
    std::vector<std::string> want = {"f0 rec start", "f1 rec update 0.67", "f2 rec update 1.00"};
    if (!forever) want.push_back("f2 rec stop");
    want.insert(want.end(), {"f2 rec start", "f2 rec update 0.33", "f3 rec update 1.00"});
    if (!forever) want.push_back("f3 rec stop");
    // Nothing is left over on frame 3, yet the new pass still gets its first update, at t = 0.
    want.insert(want.end(), {"f3 rec start", "f3 rec update 0.00"});
    // Compares the entire journal, so the order of stop and start within a frame is fixed too, and
    // any extra call fails.
    EXPECT_EQ(journal_.lines(), want);
}

INSTANTIATE_TEST_SUITE_P(Repeats, PassCarry, ::testing::Bool(),
                         [](const auto& param) { return std::string(param.param ? "forever" : "repeat"); });

// ---- every kind: unchanged by runAction, acting on the next frame, exact at its end ----

// A node that also takes a progress percentage (as the progress timer does).
class ProgressNode : public Node, public ProgressTarget {
public:
    static ProgressNode* create() { return createAndInit<ProgressNode>(); }
    void setPercentage(float p) override { percentage = p; }
    float getPercentage() const override { return percentage; }
    // Starts at 0, so the first step of the 10 to 90 progress case shows as a change.
    float percentage = 0;
};

// Nine significant digits tell any two different floats apart, so comparing these strings is as
// strict as comparing the floats. Whole values print without decimals, which lets the table say
// "60".
std::string num(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// One action kind: how to build its target and the action, and how to read the result back as
// text. The functions are called anew for each test, so no node or action is shared between tests.
struct KindCase {
    const char* name;
    // kindParams then skips the longer durations, and `make` ignores its argument.
    bool instant;                          // run only as 0 s
    // False for a plain delay, which has nothing to show.
    bool changesOnFirstFrame;              // the probe shows a change on frame 1 (timed kinds)
    std::function<Node*()> makeTarget;     // null: a plain node
    std::function<Action*(float d)> make;  // the action of duration d
    // Reads just the state this kind changes. The text is taken before the run, after runAction
    // and after each frame.
    std::function<std::string(Node*)> probe;
    std::string end;                       // the probe at the end
    // Turns off the check that the end value is absent one frame before the end. The last
    // animation frame is on show for the final third, and the probe of a delay is the same text
    // throughout.
    bool endShowsEarly = false;            // the end value may show before the end (frames, waits)
};

Node* plainNode() { return Node::create(); }

Sprite* animatedSprite() {
    Sprite* s = Sprite::create("time-rule-base.png");
    return s;
}

// The three animation frames differ in size, so the content size tells which one is showing.
std::string sizeOf(Node* n) { return num(n->getContentSize().width) + "x" + num(n->getContentSize().height); }

// The caller passes a third of the wanted duration, so the three frames together fill it.
Animation* threeFrames(float delay) {
    Animation* a = Animation::create();
    a->addSpriteFrame(SpriteFrame::create("time-rule-sheet.png", Rect{0, 0, 10, 20}));
    a->addSpriteFrame(SpriteFrame::create("time-rule-sheet.png", Rect{0, 0, 30, 40}));
    a->addSpriteFrame(SpriteFrame::create("time-rule-sheet.png", Rect{0, 0, 50, 60}));
    a->setDelayPerUnit(delay);
    return a;
}

// Evenly spaced points on a horizontal line. With x0 = 0 the path begins where a new node stands,
// so the to and by splines both end on 60,0.
PointArray* line3(float x0) {
    PointArray* p = PointArray::create(3);
    p->addControlPoint({x0, 0});
    p->addControlPoint({x0 + 30, 0});
    p->addControlPoint({x0 + 60, 0});
    return p;
}

// Shared by the callbacks of the table, so each test must set it back to 0 before it runs an
// action.
int callCount = 0;

const std::vector<KindCase>& kindCases() {
    static const std::vector<KindCase> cases = {
        {"MoveTo", false, true, nullptr, [](float d) { return MoveTo::create(d, {60, 30}); },
         [](Node* n) { return num(n->getPositionX()) + "," + num(n->getPositionY()); }, "60,30"},
        {"MoveBy", false, true, nullptr, [](float d) { return MoveBy::create(d, {60, -30}); },
         [](Node* n) { return num(n->getPositionX()) + "," + num(n->getPositionY()); }, "60,-30"},
        {"JumpTo", false, true, nullptr, [](float d) { return JumpTo::create(d, {60, 0}, 20, 2); },
         [](Node* n) { return num(n->getPositionX()) + "," + num(n->getPositionY()); }, "60,0"},
        {"JumpBy", false, true, nullptr, [](float d) { return JumpBy::create(d, {-60, 10}, 20, 1); },
         [](Node* n) { return num(n->getPositionX()) + "," + num(n->getPositionY()); }, "-60,10"},
        {"RotateTo", false, true, nullptr, [](float d) { return RotateTo::create(d, 90); },
         [](Node* n) { return num(n->getRotation()); }, "90"},
        {"RotateBy", false, true, nullptr, [](float d) { return RotateBy::create(d, -45); },
         [](Node* n) { return num(n->getRotation()); }, "-45"},
        {"ScaleTo", false, true, nullptr, [](float d) { return ScaleTo::create(d, 2, 0.25f); },
         [](Node* n) { return num(n->getScaleX()) + "," + num(n->getScaleY()); }, "2,0.25"},
        {"ScaleBy", false, true, nullptr, [](float d) { return ScaleBy::create(d, 3, 0.5f); },
         [](Node* n) { return num(n->getScaleX()) + "," + num(n->getScaleY()); }, "3,0.5"},
        {"FadeTo", false, true, nullptr, [](float d) { return FadeTo::create(d, 150); },
         [](Node* n) { return num(n->getOpacity()); }, "150"},
        {"FadeOut", false, true, nullptr, [](float d) { return FadeOut::create(d); },
         [](Node* n) { return num(n->getOpacity()); }, "0"},
        {"FadeIn", false, true,
         [] {
             // Faded out first, as a fade-in of a fully opaque node would show no change on frame
             // 1.
             Node* n = Node::create();
             n->setOpacity(0);
             return n;
         },
         [](float d) { return FadeIn::create(d); }, [](Node* n) { return num(n->getOpacity()); }, "255"},
        {"TintTo", false, true, nullptr, [](float d) { return TintTo::create(d, 0, 128, 255); },
         [](Node* n) {
             return num(n->getColor().r) + "," + num(n->getColor().g) + "," + num(n->getColor().b);
         },
         "0,128,255"},
        {"ProgressFromTo", false, true, [] { return static_cast<Node*>(ProgressNode::create()); },
         [](float d) { return ProgressFromTo::create(d, 10, 90); },
         [](Node* n) { return num(dynamic_cast<ProgressNode*>(n)->percentage); }, "90"},
        {"CardinalSplineTo", false, true, nullptr,
         [](float d) { return CardinalSplineTo::create(d, line3(0), 0); },
         [](Node* n) { return num(n->getPositionX()) + "," + num(n->getPositionY()); }, "60,0"},
        {"CardinalSplineBy", false, true, nullptr,
         [](float d) { return CardinalSplineBy::create(d, line3(0), 0); },
         [](Node* n) { return num(n->getPositionX()) + "," + num(n->getPositionY()); }, "60,0"},
        {"Animate", false, true, [] { return static_cast<Node*>(animatedSprite()); },
         [](float d) { return Animate::create(threeFrames(d / 3)); }, sizeOf, "50x60", true},
        {"EaseInMove", false, true, nullptr, [](float d) { return EaseIn::create(MoveBy::create(d, {60, 0}), 2); },
         [](Node* n) { return num(n->getPositionX()); }, "60"},
        {"EaseOutMove", false, true, nullptr,
         [](float d) { return EaseOut::create(MoveBy::create(d, {60, 0}), 0.5f); },
         [](Node* n) { return num(n->getPositionX()); }, "60"},
        {"EaseInOutMove", false, true, nullptr,
         [](float d) { return EaseInOut::create(MoveBy::create(d, {60, 0}), 2); },
         [](Node* n) { return num(n->getPositionX()); }, "60"},
        {"EaseBackInScale", false, true, nullptr, [](float d) { return EaseBackIn::create(ScaleTo::create(d, 2)); },
         [](Node* n) { return num(n->getScaleX()); }, "2"},
        {"EaseBackOutScale", false, true, nullptr,
         [](float d) { return EaseBackOut::create(ScaleTo::create(d, 2)); },
         [](Node* n) { return num(n->getScaleX()); }, "2"},
        {"EaseBounceOutScale", false, true, nullptr,
         [](float d) { return EaseBounceOut::create(ScaleTo::create(d, 2)); },
         [](Node* n) { return num(n->getScaleX()); }, "2"},
        {"DelayTime", false, false, nullptr, [](float d) { return DelayTime::create(d); },
         [](Node*) { return std::string("-"); }, "-", true},
        {"Show", true, true,
         [] {
             // Hidden first, so that showing it is a visible change.
             Node* n = Node::create();
             n->setVisible(false);
             return n;
         },
         [](float) { return Show::create(); }, [](Node* n) { return std::string(n->isVisible() ? "shown" : "hidden"); },
         "shown"},
        {"Hide", true, true, nullptr, [](float) { return Hide::create(); },
         [](Node* n) { return std::string(n->isVisible() ? "shown" : "hidden"); }, "hidden"},
        {"ToggleVisibility", true, true, nullptr, [](float) { return ToggleVisibility::create(); },
         [](Node* n) { return std::string(n->isVisible() ? "shown" : "hidden"); }, "hidden"},
        {"Place", true, true, nullptr, [](float) { return Place::create({7, 8}); },
         [](Node* n) { return num(n->getPositionX()) + "," + num(n->getPositionY()); }, "7,8"},
        {"RemoveSelf", true, true, nullptr, [](float) { return RemoveSelf::create(); },
         [](Node* n) { return std::string(n->getParent() ? "attached" : "removed"); }, "removed"},
        {"CallFunc", true, true, nullptr, [](float) { return CallFunc::create([] { ++callCount; }); },
         [](Node*) { return std::to_string(callCount); }, "1"},
        {"CallFuncN", true, true, nullptr,
         [](float) { return CallFuncN::create([](Node* n) { n->setTag(callCount += 5); }); },
         [](Node* n) { return std::to_string(n->getTag()); }, "5"},
        {"CallFuncWithData", true, true, nullptr,
         [](float) {
             // Static because the callback reads it through a pointer on a later frame, long after
             // this lambda has returned.
             static int data = 42;
             return CallFuncWithData::create([](Node* n, void* p) { n->setTag(*static_cast<int*>(p)); }, &data);
         },
         [](Node* n) { return std::to_string(n->getTag()); }, "42"},
    };
    return cases;
}

// The order must match the `holder` names in kindParamName, which are indexed by these values.
enum class Holder { Alone, Sequence, Spawn, Repeat1 };

struct KindParam {
    KindCase kind;
    float duration;
    Holder holder;
};

void PrintTo(const KindParam& p, std::ostream* os) { *os << p.kind.name << " of " << p.duration << " s"; }

// Gives a timed kind 4 durations in 4 holders, 16 tests, and an instant kind 4 tests. Only the
// table rows are copied here; nodes and actions are made in the test body, where the fixture's
// engine exists.
std::vector<KindParam> kindParams() {
    std::vector<KindParam> out;
    for (const KindCase& k : kindCases()) {
        for (float d : {0.0f, kOneFrame, kFrameAndHalf, 1.0f}) {
            if (k.instant && d != 0) continue;
            for (Holder h : {Holder::Alone, Holder::Sequence, Holder::Spawn, Holder::Repeat1})
                out.push_back({k, d, h});
        }
    }
    return out;
}

// Builds names such as MoveTo_1_5frames_inSpawn. GoogleTest needs them to be unique, so a new
// duration or holder needs a text of its own here.
std::string kindParamName(const ::testing::TestParamInfo<KindParam>& info) {
    const KindParam& p = info.param;
    const char* holder[] = {"alone", "inSequence", "inSpawn", "inRepeat1"};
    // Comparing floats with == works because the durations are the very same constants. Whatever
    // matches none of them is named 1_5frames.
    const char* dur = p.duration == 0 ? "0s" : p.duration == kOneFrame ? "1frame" : p.duration == 1 ? "1s" : "1_5frames";
    return std::string(p.kind.name) + "_" + dur + "_" + holder[static_cast<int>(p.holder)];
}

// Frames a d-second action takes: it ends on the first frame at or after d (a 0 s one on frame 1).
int endFrame(float d) {
    if (d == 0 || d == kOneFrame) return 1;
    if (d == kFrameAndHalf) return 2;
    // Everything else counts as 1 s, so a new duration in kindParams needs its own case above.
    return 60;
}

class TimeRuleOfKind : public ActionTest, public ::testing::WithParamInterface<KindParam> {};

// Runs one kind in one holder and probes the node around every frame. The holders wrap a single
// action, so they must not change its timing, and the same end frame holds for all of them.
TEST_P(TimeRuleOfKind, ActsFromTheNextFrameAndLandsOnItsEndValue) {
    const KindParam& p = GetParam();
    // Earlier tests in the same process may have raised it, and CallFunc expects exactly 1.
    callCount = 0;
    Node* node = adopt(p.kind.makeTarget ? p.kind.makeTarget() : plainNode());
    // RemoveSelf takes the node off its parent. This reference keeps the node alive so that the
    // probes and action counts after that can still read it.
    RefPtr<Node> keep(node);
    // `make` returns a plain Action*, while the holders need a FiniteAction.
    FiniteAction* inner = dynamic_cast<FiniteAction*>(p.kind.make(p.duration));
    ASSERT_NE(inner, nullptr);
    Action* action = inner;
    switch (p.holder) {
        case Holder::Alone: break;
        // A sequence of one, so the end of its only child is also the end of the sequence.
        case Holder::Sequence: action = Sequence::create(inner); break;
        case Holder::Spawn: action = Spawn::create(inner); break;
        case Holder::Repeat1: action = Repeat::create(inner, 1); break;
    }
    ASSERT_NE(action, nullptr);
    const std::string before = p.kind.probe(node);
    node->runAction(action);
    EXPECT_EQ(p.kind.probe(node), before) << "runAction must not step";
    // The node counts the outer action only, so this is 1 in a holder too.
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);

    const int end = endFrame(p.duration);
    // Goes one frame past the end to see that the value stays and nothing runs again; a second
    // CallFuncN call, for example, would make the tag 10.
    for (int frame = 1; frame <= end + 1; ++frame) {
        engine().step();
        const std::string now = p.kind.probe(node);
        if (frame == 1 && p.kind.changesOnFirstFrame) {
            EXPECT_NE(now, before) << "frame 1 must act";
        }
        if (frame < end) {
            EXPECT_EQ(node->getNumberOfRunningActions(), 1u) << "frame " << frame;
            // On frame 59 of 60 a MoveTo stands at x = 59, so finding its end value there would
            // mean that it finished too soon.
            if (p.duration == 1 && frame == end - 1 && !p.kind.endShowsEarly) {
                EXPECT_NE(now, p.kind.end) << "ended a frame early";
            }
        } else {
            // The text must match exactly, so an action that stops merely close to its end value
            // fails.
            EXPECT_EQ(now, p.kind.end) << "frame " << frame;
            EXPECT_EQ(node->getNumberOfRunningActions(), 0u) << "frame " << frame;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Kinds, TimeRuleOfKind, ::testing::ValuesIn(kindParams()), kindParamName);

}  // namespace
