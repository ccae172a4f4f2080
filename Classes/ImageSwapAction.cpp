#include "ImageSwapAction.h"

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
    // TODO: delay then animate once the action library lands.
}

void ImageSwapAction::stop() { engine::TimedAction::stop(); }

ImageSwapAction* ImageSwapAction::clone() const { return ImageSwapAction::create(fileName, duration_); }
