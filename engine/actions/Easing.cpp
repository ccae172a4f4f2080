/*
 * Turns progress t into eased progress through pure functions that share one signature, so apply
 * can find a curve in kCurves and call it by pointer. Each curve first lets atEnd answer for t of
 * exactly 0 or 1 and evaluates its formula only for other values.
 */
#include "engine/actions/Easing.h"

#include <cmath>

namespace engine::easing {

namespace {

// The curves' formulas leave rounding dust at the ends; the ends are pinned.
bool atEnd(double t, double& out) {
    if (t == 0.0 || t == 1.0) {
        out = t;
        return true;
    }
    return false;
}

// std::pow gives NaN for a negative base with a fractional exponent, so the sign is taken off and
// put back: signedPow(-0.25, 0.5) is -0.5.
double signedPow(double t, double e) { return t < 0 ? -std::pow(-t, e) : std::pow(t, e); }

}  // namespace

double easeIn(double t, double rate) {
    double end;
    if (atEnd(t, end)) return end;
    return signedPow(t, rate);
}

double easeOut(double t, double rate) {
    double end;
    if (atEnd(t, end)) return end;
    return signedPow(t, 1.0 / rate);
}

double easeInOut(double t, double rate) {
    double end;
    if (atEnd(t, end)) return end;
    double u = t * 2;
    // With rate 2, t = 0.25 gives u = 0.5 and 0.125; t = 0.75 gives the mirror value 0.875.
    if (u < 1) return 0.5 * signedPow(u, rate);
    return 1.0 - 0.5 * signedPow(2.0 - u, rate);
}

double backIn(double t, double) {
    double end;
    if (atEnd(t, end)) return end;
    const double s = kBackOvershoot;
    return t * t * ((s + 1) * t - s);
}

double backOut(double t, double) {
    double end;
    if (atEnd(t, end)) return end;
    const double s = kBackOvershoot;
    double u = t - 1;
    return u * u * ((s + 1) * u + s) + 1;
}

double bounceOut(double t, double) {
    double end;
    if (atEnd(t, end)) return end;
    const double k = 7.5625;
    // k is 2.75 squared, so this arc reaches 1 at t = 1 / 2.75. The later arcs are the same
    // parabola, shifted to dip to 0.75, 0.9375 and 0.984375.
    if (t < 1 / 2.75) return k * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return k * t * t + 0.984375;
}

double apply(EaseCurve curve, double t, double rate) {
    for (const CurveEntry& e : kCurves)
        if (e.curve == curve) return e.apply(t, rate);
    // A curve without a row in the table runs linearly.
    return t;
}

}  // namespace engine::easing
