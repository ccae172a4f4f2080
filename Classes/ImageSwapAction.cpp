#include "ImageSwapAction.h"

#include "engine/actions/Animate.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

ImageSwapAction* ImageSwapAction::create(const std::string& file, float duration) {
    return engine::createAndInit<ImageSwapAction>(file, duration);
}

ImageSwapAction::~ImageSwapAction() = default;

bool ImageSwapAction::init(const std::string& file, float duration) {
    if (!initWithDuration(duration)) return false;
    fileName = file;
    return true;
}

void ImageSwapAction::startWithTarget(engine::Node* target) {
    engine::TimedAction::startWithTarget(target);
    if (!dynamic_cast<engine::Sprite*>(target)) return;  // only a sprite has a picture to swap
    // The swap runs on the sprite as an action of its own: stopping this one
    // leaves it running, and only stopping all of the sprite's actions cancels it.
    engine::Animation* animation = engine::Animation::create();
    animation->addSpriteFrameWithFile(fileName);
    animation->setDelayPerUnit(0.1f);
    animation->setRestoreOriginalFrame(false);
    target->runAction(engine::Sequence::create(engine::DelayTime::create(static_cast<float>(duration_)),
                                               engine::Animate::create(animation)));
}

void ImageSwapAction::stop() { engine::TimedAction::stop(); }

ImageSwapAction* ImageSwapAction::clone() const {
    return ImageSwapAction::create(fileName, static_cast<float>(duration_));
}
