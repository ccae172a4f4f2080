// Opacity and tint changes on the node's own 8-bit values (they do not pass to
// children). First act on the next frame; when the duration is up they set the
// end value exactly (a 0 s fade-in gives 255 on the next frame); stop changes
// nothing. Fade-in and fade-out run from the opacity the node has at start.
#pragma once

#include <cstdint>

#include "engine/actions/Action.h"
#include "engine/core/Geometry.h"

namespace engine {

class FadeTo : public TimedAction {
public:
    static FadeTo* create(float duration, std::uint8_t opacity);
    bool init(float duration, std::uint8_t opacity);
    FadeTo* clone() const override;
    // A plain copy (a fade to a value has no reverse).
    FadeTo* reverse() const override;

    void startWithTarget(Node* target) override;
    void update(double t) override;

protected:
    std::uint8_t to_ = 255;
    double from_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    bool init(float duration);
    FadeIn* clone() const override;
    FadeTo* reverse() const override;  // a fade-out
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration);
    FadeOut* clone() const override;
    FadeTo* reverse() const override;  // a fade-in
};

class TintTo : public TimedAction {
public:
    static TintTo* create(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    bool init(float duration, std::uint8_t r, std::uint8_t g, std::uint8_t b);
    TintTo* clone() const override;
    TintTo* reverse() const override;  // a plain copy

    void startWithTarget(Node* target) override;
    void update(double t) override;

private:
    Color3B to_;
    Color3B from_;
};

}  // namespace engine
