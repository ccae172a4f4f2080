// A timed action that changes its sprite's picture once its duration has
// passed. It starts a separate delay-then-animate sequence on the sprite and
// itself only waits out the duration, so a sequence holding it moves on as
// the swap happens. Stopping it changes nothing; only stopping all of the
// sprite's actions before the delay cancels the swap.
#pragma once

#include <string>

#include "engine/actions/Action.h"

class ImageSwapAction : public engine::TimedAction {
public:
    static ImageSwapAction* create(const std::string& file, float duration);
    ~ImageSwapAction() override;

    void startWithTarget(engine::Node* target) override;
    void stop() override;

    virtual const std::string& getFileName() const { return fileName; }
    virtual bool init(const std::string& file, float duration);
    ImageSwapAction* clone() const override;

protected:
    std::string fileName;
};
