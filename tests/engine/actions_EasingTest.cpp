// The easing curves, pinned at 0, 1 and in between, and the eased actions.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "actions_TestSupport.h"
#include "engine/actions/Actions.h"

namespace {

using namespace engine;
using actions_test::ActionTest;

// One known point of a curve: `easing::apply(curve, t, rate)` must give `expected` to within 1e-7.
// The same row also drives the checks at 0 and 1.
struct CurveCase {
    const char* name;
    EaseCurve curve;
    // The exponent for the ease-in, ease-out and ease-in-out rows; the back and bounce rows pass
    // 0.
    double rate;
    double t;
    double expected;
};

// The values can be worked out by hand. Ease-in is t to the power of rate (0.5 squared is 0.25),
// ease-out takes the power 1/rate (the square root of 0.25 is 0.5), and ease-in-out at 0.75 is 1 -
// 0.5 * 0.5 * 0.5 = 0.875. The first bounce arc is 7.5625 * t * t, so 0.2 gives 0.3025.
const CurveCase kCurveCases[] = {
    {"easeIn_rate2", EaseCurve::In, 2, 0.5, 0.25},
    {"easeIn_rate0_5", EaseCurve::In, 0.5, 0.25, 0.5},
    {"easeOut_rate2", EaseCurve::Out, 2, 0.25, 0.5},
    {"easeOut_rate0_5", EaseCurve::Out, 0.5, 0.5, 0.25},
    {"easeInOut_firstHalf", EaseCurve::InOut, 2, 0.25, 0.125},
    {"easeInOut_secondHalf", EaseCurve::InOut, 2, 0.75, 0.875},
    {"backIn_pullsBack", EaseCurve::BackIn, 0, 0.5, -0.0876975},
    {"backOut_overshoots", EaseCurve::BackOut, 0, 0.5, 1.0876975},
    {"bounceOut_firstDrop", EaseCurve::BounceOut, 0, 0.2, 0.3025},
    {"bounceOut_firstBounce", EaseCurve::BounceOut, 0, 0.5, 0.765625},
    {"bounceOut_secondBounce", EaseCurve::BounceOut, 0, 0.8, 0.94},
    {"bounceOut_lastBounce", EaseCurve::BounceOut, 0, 0.95, 0.98453125},
};

// GoogleTest finds this by argument type, so it has to stay in the namespace of CurveCase;
// failures then print the row's name instead of its bytes.
void PrintTo(const CurveCase& c, std::ostream* os) { *os << c.name; }

class Curve : public ::testing::TestWithParam<CurveCase> {};

// The ends are compared exactly. The near-end checks need a tolerance as loose as 1e-4 because a
// square-root curve is steep at 0: at 1e-9 it is already about 3.2e-5.
TEST_P(Curve, ExactAtTheEndsAndOnTheCurveBetween) {
    const CurveCase& c = GetParam();
    EXPECT_EQ(easing::apply(c.curve, 0.0, c.rate), 0.0);
    EXPECT_EQ(easing::apply(c.curve, 1.0, c.rate), 1.0);
    EXPECT_NEAR(easing::apply(c.curve, c.t, c.rate), c.expected, 1e-7);
    // The ends are pinned, but the curve runs into them (no jump hidden by the pin).
    EXPECT_NEAR(easing::apply(c.curve, 1e-9, c.rate), 0.0, 1e-4);
    EXPECT_NEAR(easing::apply(c.curve, 1 - 1e-9, c.rate), 1.0, 1e-4);
}

// The row names become part of the test names, so they must be unique and hold only letters,
// digits and underscores, hence `0_5` for 0.5.
INSTANTIATE_TEST_SUITE_P(Table, Curve, ::testing::ValuesIn(kCurveCases),
                         [](const auto& param) { return std::string(param.param.name); });

TEST(CurveTable, EveryCurveIsListedOnce) {
    // The curves are spelled out because C++ cannot loop over an enum; a new curve has to be added
    // here to be covered.
    for (EaseCurve c : {EaseCurve::In, EaseCurve::Out, EaseCurve::InOut, EaseCurve::BackIn, EaseCurve::BackOut,
                        EaseCurve::BounceOut}) {
        int found = 0;
        // Adds 1 per matching entry, so a missing curve counts 0 and a duplicate 2, and both fail.
        for (const auto& e : easing::kCurves) found += e.curve == c;
        EXPECT_EQ(found, 1) << static_cast<int>(c);
    }
}

// A back-in curve feeding an ease-in gives a number, not NaN, before 0.
TEST(CurveTable, NegativeProgressStaysANumber) {
    double t = easing::backIn(0.3);
    // backIn(0.3) is about -0.08. If it were not negative, the two checks below would pass without
    // testing anything, so the test ends here in that case.
    ASSERT_LT(t, 0);
    EXPECT_FALSE(std::isnan(easing::easeIn(t, 0.5)));
    EXPECT_FALSE(std::isnan(easing::easeOut(t, 0.5)));
}

// An eased move follows its curve over the frames and lands on the end.
TEST_F(ActionTest, EasedMoveFollowsItsCurve) {
    struct Row {
        const char* name;
        // A plain function pointer, so the lambdas can't capture, and each must name FiniteAction*
        // as its return type to convert.
        FiniteAction* (*make)(FiniteAction*);
        EaseCurve curve;
        // Must repeat the rate given inside `make`, as the expected path is computed from this
        // one.
        double rate;
    };
    const Row rows[] = {
        {"easeIn", [](FiniteAction* a) -> FiniteAction* { return EaseIn::create(a, 0.5f); }, EaseCurve::In, 0.5},
        {"easeOut", [](FiniteAction* a) -> FiniteAction* { return EaseOut::create(a, 0.5f); }, EaseCurve::Out, 0.5},
        {"backIn", [](FiniteAction* a) -> FiniteAction* { return EaseBackIn::create(a); }, EaseCurve::BackIn, 0},
        {"backOut", [](FiniteAction* a) -> FiniteAction* { return EaseBackOut::create(a); }, EaseCurve::BackOut, 0},
        {"bounceOut", [](FiniteAction* a) -> FiniteAction* { return EaseBounceOut::create(a); },
         EaseCurve::BounceOut, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Node* node = makeNode();
        node->runAction(row.make(MoveBy::create(1, {100, 0})));
        for (int frame = 1; frame <= 60; ++frame) {
            engine().step();
            // A step counts as 1/60 s, so frame 30 is t = 0.5; there back-out expects x =
            // 108.76975, beyond the end point.
            double t = std::min(1.0, frame / 60.0);
            EXPECT_NEAR(node->getPositionX(), 100 * easing::apply(row.curve, t, row.rate), 1e-3) << frame;
        }
        EXPECT_EQ(node->getPositionX(), 100.0f);
    }
}

// A bounce touches the end before it is over; an eased sequence comes back from it and still
// lands on its end.
TEST_F(ActionTest, BouncedSequenceLandsOnItsEnd) {
    Node* node = makeNode();
    // No node runs this action: the test holds it itself and calls update by hand, which lets it
    // pick curve times that fall between frames.
    RefPtr<EaseBounceOut> ease =
        EaseBounceOut::create(Sequence::create(MoveBy::create(0.5f, {0, 10}), MoveBy::create(0.5f, {100, 0})));
    ease->startWithTarget(node);
    ease->update(1 / 2.75);  // the first touch-down: the curve is at 1
    EXPECT_EQ(node->getPosition(), Vec2(100, 10));
    // The curve drops back to 0.765625 here, which is a little over halfway through the second
    // move, so that move has to be taken up again after it had finished.
    ease->update(0.5);
    EXPECT_LT(node->getPositionX(), 100) << "the bounce brings the last move back";
    ease->update(1.0);
    EXPECT_EQ(node->getPosition(), Vec2(100, 10));
}

// Back-in and back-out are each other's reverse: the reversed action retraces the path.
TEST_F(ActionTest, ReversedBackEaseRetracesThePath) {
    Node* forward = makeNode();
    Node* backward = makeNode();
    // The reversed move goes by -100, so it starts where the forward one ends.
    backward->setPosition(100, 0);
    auto* ease = EaseBackIn::create(MoveBy::create(1, {100, 0}));
    Action* reversed = ease->reverse();
    ASSERT_NE(dynamic_cast<EaseBackOut*>(reversed), nullptr);
    forward->runAction(ease);
    backward->runAction(reversed);
    std::vector<float> fwd, bwd;
    for (int frame = 1; frame <= 60; ++frame) {
        engine().step();
        fwd.push_back(forward->getPositionX());
        bwd.push_back(backward->getPositionX());
    }
    // Entry i is frame i + 1, so this pairs backward frame i + 1 with forward frame 59 - i, whose
    // times add up to 1 s. For i = 0 that is frame 1 against frame 59. Backward frame 60 would
    // pair with forward frame 0, which is not recorded, so it is checked on its own below.
    for (int i = 0; i < 59; ++i) EXPECT_NEAR(bwd[static_cast<std::size_t>(i)], fwd[static_cast<std::size_t>(58 - i)], 1e-3) << i;
    EXPECT_EQ(bwd.back(), 0.0f);
}

}  // namespace
