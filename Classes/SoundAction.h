// A timed action that plays a sound effect for exactly as long as it lasts:
// the effect starts when the action starts and is cut when the action's time
// runs out (on its own, or as a sequence, spawn or repeat moves past it).
// Taking the action off its node early does not cut it: the sound plays on.
#pragma once

#include <string>

#include "engine/actions/Action.h"

class SoundAction : public engine::TimedAction {
public:
    static SoundAction* create(const std::string& file, float duration, int loop);
    ~SoundAction() override;

    void startWithTarget(engine::Node* target) override;
    void stop() override;

    virtual const std::string& getFileName() const { return fileName; }
    virtual bool init(const std::string& file, float duration, int loop);
    SoundAction* clone() const override;
    SoundAction* reverse() const override;

    unsigned getSoundId() const { return soundId; }

protected:
    std::string fileName;
    unsigned soundId = 0;
    int loop = 0;
};
