// Eased actions: an inner finite action whose progress goes through one of the
// easing curves. The time rule is the inner action's: first acts on the next
// frame, ends when its duration is up, and lands on the inner action's end
// value (every curve gives 1 at 1). Stop stops the inner action.
#pragma once

#include "engine/actions/Action.h"
#include "engine/actions/Easing.h"
#include "engine/core/Ref.h"

namespace engine {

class EaseAction : public TimedAction {
public:
    FiniteAction* getInnerAction() const { return inner_.get(); }
    EaseCurve getCurve() const { return curve_; }
    double getRate() const { return rate_; }

    void startWithTarget(Node* target) override;
    void stop() override;
    void abandon() override;
    void update(double t) override;

protected:
    bool initWithAction(FiniteAction* inner, EaseCurve curve, double rate);

    RefPtr<FiniteAction> inner_;
    EaseCurve curve_ = EaseCurve::In;
    double rate_ = 1;
};

// t^rate; rate must be above 0.
class EaseIn : public EaseAction {
public:
    static EaseIn* create(FiniteAction* inner, float rate);
    bool init(FiniteAction* inner, float rate);
    EaseIn* clone() const override;
    Action* reverse() const override;
};

// t^(1/rate); rate must be above 0.
class EaseOut : public EaseAction {
public:
    static EaseOut* create(FiniteAction* inner, float rate);
    bool init(FiniteAction* inner, float rate);
    EaseOut* clone() const override;
    Action* reverse() const override;
};

class EaseInOut : public EaseAction {
public:
    static EaseInOut* create(FiniteAction* inner, float rate);
    bool init(FiniteAction* inner, float rate);
    EaseInOut* clone() const override;
    Action* reverse() const override;
};

class EaseBackIn : public EaseAction {
public:
    static EaseBackIn* create(FiniteAction* inner);
    bool init(FiniteAction* inner);
    EaseBackIn* clone() const override;
    // The back-out of the reversed inner action: the same path backwards in time.
    Action* reverse() const override;
};

class EaseBackOut : public EaseAction {
public:
    static EaseBackOut* create(FiniteAction* inner);
    bool init(FiniteAction* inner);
    EaseBackOut* clone() const override;
    Action* reverse() const override;
};

class EaseBounceOut : public EaseAction {
public:
    static EaseBounceOut* create(FiniteAction* inner);
    bool init(FiniteAction* inner);
    EaseBounceOut* clone() const override;
    Action* reverse() const override;
};

}  // namespace engine
