/*
 * Plays an effect when the action starts on a target, keeps the sound id the player returns, and
 * stops that id when the action stops. Copies carry file, duration and loop flag but no sound id;
 * each gets its own when it runs.
 */
#include "SoundAction.h"

#include "engine/Engine.h"
#include "engine/audio/AudioPlayer.h"

SoundAction* SoundAction::create(const std::string& file, float duration, int loop) {
    return engine::createAndInit<SoundAction>(file, duration, loop);
}

SoundAction::~SoundAction() = default;

// If the base rejects the duration, the file name and loop flag stay untouched.
bool SoundAction::init(const std::string& file, float duration, int loopFlag) {
    if (!initWithDuration(duration)) return false;
    fileName = file;
    loop = loopFlag;
    return true;
}

void SoundAction::startWithTarget(engine::Node* target) {
    engine::TimedAction::startWithTarget(target);
    // The voice switch mutes through the effects volume; the switches are not read here.
    soundId = engine::AudioPlayer::getInstance().playEffect(fileName, loop != 0, 1.0f, 0.0f, 1.0f);
}

void SoundAction::stop() {
    engine::TimedAction::stop();
    engine::AudioPlayer::getInstance().stopEffect(soundId);
}

SoundAction* SoundAction::clone() const { return SoundAction::create(fileName, static_cast<float>(duration_), loop); }

// The sound is not turned backwards: the reverse is an equal forward copy.
SoundAction* SoundAction::reverse() const { return SoundAction::create(fileName, static_cast<float>(duration_), loop); }
