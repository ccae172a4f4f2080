// Easing curves: pure functions of progress t, picked once and kept in one
// table. Every curve gives exactly 0 at t = 0 and exactly 1 at t = 1, so an
// eased action still lands on its end value. Back curves overshoot by 1.70158.
#pragma once

#include <array>
#include <string_view>

namespace engine {

enum class EaseCurve { In, Out, InOut, BackIn, BackOut, BounceOut };

namespace easing {

inline constexpr double kBackOvershoot = 1.70158;

// t^rate (mirrored for t < 0, so a back curve feeding it gives no NaN).
double easeIn(double t, double rate);
// t^(1/rate).
double easeOut(double t, double rate);
// Ease-in over the first half, ease-out (mirrored) over the second.
double easeInOut(double t, double rate);
// Pulls back below 0 first, then runs to 1.
double backIn(double t, double rate = 0);
// Overshoots past 1, then settles.
double backOut(double t, double rate = 0);
// Drops to 1 and bounces three times, smaller each time.
double bounceOut(double t, double rate = 0);

struct CurveEntry {
    EaseCurve curve;
    std::string_view name;
    double (*apply)(double t, double rate);  // rate is ignored by the fixed curves
};

inline constexpr std::array<CurveEntry, 6> kCurves{{
    {EaseCurve::In, "easeIn", easeIn},
    {EaseCurve::Out, "easeOut", easeOut},
    {EaseCurve::InOut, "easeInOut", easeInOut},
    {EaseCurve::BackIn, "backIn", backIn},
    {EaseCurve::BackOut, "backOut", backOut},
    {EaseCurve::BounceOut, "bounceOut", bounceOut},
}};

double apply(EaseCurve curve, double t, double rate);

}  // namespace easing
}  // namespace engine
