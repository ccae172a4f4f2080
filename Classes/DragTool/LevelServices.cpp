/*
 * Implements the helpers that drag levels share, as free functions without state of their own:
 * flags, voice ids, nodes and siren handles belong to the caller. Many of them hand a timed action
 * to a node and return at once, so the effect plays out over later frames and ends early if that
 * node's actions are stopped. That is why some first stop what is running, or do nothing while
 * something runs. The rest build scene parts or convert points between node spaces.
 */
#include "DragTool/LevelServices.h"

#include <algorithm>

#include "SoundAction.h"
#include "engine/actions/Actions.h"
#include "engine/audio/AudioPlayer.h"
#include "engine/core/Log.h"
#include "engine/input/Touch.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonAnimation.h"

namespace drag_tool {

namespace {

// One body serves both flag types. With five flags, n = 4 gives true once and then false, while n
// = 5 or n = -1 is logged and gives false every time.
template <class Flag>
bool markFirst(std::span<Flag> flags, int n) {
    if (n < 0 || static_cast<std::size_t>(n) >= flags.size()) {
        engine::log("voice-over %d has no once-only flag; not played", n);
        return false;
    }
    Flag& flag = flags[static_cast<std::size_t>(n)];
    if (flag) return false;
    flag = 1;
    return true;
}

}  // namespace

bool firstTime(std::span<unsigned char> flags, int n) { return markFirst(flags, n); }
bool firstTime(std::span<bool> flags, int n) { return markFirst(flags, n); }

void playVoice(unsigned& voiceId, const std::string& file) {
    // The old id must be used before the next line overwrites it, or the earlier voice-over could
    // no longer be stopped.
    engine::AudioPlayer::getInstance().stopEffect(voiceId);
    voiceId = level_kit::playEffect(file);
}

// Both halves run on the overlay, so stopping its actions ends both. With a null overlay neither
// starts and sirenPlayed stays false, leaving the siren available to a later call.
void startAlarm(engine::Sprite* overlay, bool& sirenPlayed, SirenParts* keep) {
    blinkAlarm(overlay);
    soundSiren(overlay, sirenPlayed, keep);
}

void blinkAlarm(engine::Sprite* overlay) {
    if (!overlay) return;
    overlay->setVisible(true);
    // One blink takes 0.6 s, so 20 of them last 12 s, as long as the siren's 8.34 + 3.66 s.
    engine::FiniteAction* blink =
        engine::Sequence::create(engine::FadeTo::create(0.3f, 100), engine::FadeTo::create(0.3f, 255));
    overlay->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::Repeat::create(blink, 20), engine::FadeTo::create(0, 0))));
}

void soundSiren(engine::Node* runner, bool& sirenPlayed, SirenParts* keep) {
    if (!runner || sirenPlayed) return;
    sirenPlayed = true;
    // Two parts of one 12 s siren, each cut at its end.
    SoundAction* first = SoundAction::create(kSiren, 8.34f, 0);
    SoundAction* second = SoundAction::create(kSiren, 3.66f, 0);
    engine::Action* sequence = engine::Sequence::create(first, second);
    // The counted pointers keep the parts, the sequence and the node alive after the actions end,
    // so cut can still use them later.
    if (keep) *keep = SirenParts{{first, second}, sequence, runner};
    runner->runAction(sequence);
}

// A sequence already done is no longer on its node; an effect already cut by
// its own part, or by a stop of all, is not stopped twice.
void SirenParts::cut() const {
    // If no siren was ever stored here, all the pointers are null and cut does nothing.
    if (runner && sequence) runner->stopAction(sequence.get());
    for (const engine::RefPtr<SoundAction>& part : parts)
        if (part) engine::AudioPlayer::getInstance().stopEffect(part->getSoundId());
}

void stopAlarm(engine::Node* overlay) {
    if (overlay) {
        overlay->stopAllActions();
        overlay->setVisible(false);
    }
    // Runs even without an overlay, and also silences a voice-over, since playVoice plays those as
    // effects.
    engine::AudioPlayer::getInstance().stopAllEffects();
}

void tipAndPour(engine::Sprite* bottle, engine::Vec2 drift, std::function<void()> start, std::function<void()> stop) {
    if (!bottle) return;
    // start fires at 0.7 s and stop at 3.2 s, so whatever they capture must live that long.
    // Stopping the bottle's actions in between means stop is never called. The drift is not
    // undone: the bottle ends upright but displaced.
    bottle->runAction(engine::Sequence::create(engine::RotateTo::create(0.7f, -85),
                                               engine::CallFunc::create(std::move(start)),
                                               engine::MoveBy::create(2.5f, drift),
                                               engine::CallFunc::create(std::move(stop)),
                                               engine::RotateTo::create(0.5f, 0)));
    // A second action beside the first, so the sound does not delay the movement. It ends at 3.4
    // s, 0.2 s after stop.
    bottle->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.7f), SoundAction::create("liquid Drop.mp3", 2.7f, 0)));
}

void zoomTo(engine::Node* layer, engine::Vec2 scale) {
    if (!layer) return;
    // This also ends the opening settle from addZoomLayer. While the new scaling runs,
    // Protocol::stepMayTest returns false, so a dragged tool reaches nothing for that half second.
    layer->stopAllActions();
    layer->runAction(engine::ScaleTo::create(0.5f, scale.x, scale.y));
}

void bob(engine::Sprite* arrow, engine::Vec2 by) {
    if (!arrow) return;
    // The two moves cancel out, so the arrow is back at its start every 0.6 s and does not creep
    // away.
    arrow->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::MoveBy::create(0.3f, by), engine::MoveBy::create(0.3f, -by))));
}

void resetArrows(std::span<engine::Sprite*> arrows, float rotation, engine::Vec2 by) {
    for (engine::Sprite* arrow : arrows) {
        if (!arrow) continue;
        arrow->setScale(1);
        // bob adds its action without looking for an earlier one, so the old bobbing must go first
        // or the two movements would add up.
        arrow->stopAllActions();
        arrow->setOpacity(255);
        arrow->setRotation(rotation);
        bob(arrow, by);
    }
}

void parkArrow(engine::Sprite* arrow) {
    if (!arrow) return;
    // The arrow's actions are left running; only its opacity and position change.
    arrow->setOpacity(0);
    arrow->setPosition(level_kit::kParked);
}

engine::ProgressTimer* addProgressBar(engine::Node* level, engine::Sprite*& frame, engine::Vec2 at, int z) {
    frame = level_kit::addSprite(level, "ProgerssBar_1.png", at, z);
    engine::ProgressTimer* bar = level_kit::makeBar("ProgerssBar_2.png");
    const engine::Size size = frame->getContentSize();
    // The bar is a child of the frame, so this is in the frame's space and the bar moves with it.
    // For a frame 200 wide, x is 94, six left of the middle.
    bar->setPosition(size.width / 2 - 6, size.height / 2);
    frame->addChild(bar, 3);
    return bar;
}

engine::Layer* addZoomLayer(engine::Node* level) {
    engine::Layer* layer = engine::Layer::create();
    level->addChild(layer, 0);
    layer->setScale(1.2f);
    // The layer has a running action for the first 2 s, so Protocol::stepMayTest holds steps back
    // until the view has settled.
    layer->runAction(engine::Sequence::create(engine::DelayTime::create(1.0f), engine::ScaleTo::create(1.0f, 1.0f)));
    return layer;
}

void addGuideArrows(engine::Node* zoomLayer, std::span<engine::Sprite*> arrows) {
    // A reference to the pointer, because the loop fills the caller's array with the new sprites.
    for (engine::Sprite*& arrow : arrows) {
        arrow = level_kit::makeSprite("Arow.png");
        arrow->setAnchorPoint({0, 0.5f});
        arrow->setRotation(-90);
        arrow->setPosition(level_kit::kParked);
        zoomLayer->addChild(arrow, 1000000);
        bob(arrow, {0, 20});
    }
}

void addTipAndZone(engine::Node* zoomLayer, engine::Sprite*& tip, engine::Sprite*& zone) {
    // The middle of the 768 by 1024 design space set at launch.
    const engine::Vec2 centre{384, 512};
    tip = level_kit::addSprite(zoomLayer, "MovePoint.png", centre, 1000);
    tip->setVisible(false);
    zone = level_kit::addSprite(zoomLayer, "MovePoint.png", centre, 1000);
    zone->setScale(5);
    zone->setVisible(false);
}

void drawLine(engine::Sprite* line) {
    // The zero-length steps reset the line to opaque and zero width, so it can be drawn again from
    // any state. The back-out easing runs slightly past full length before settling at 1.
    line->runAction(engine::Sequence::create(engine::FadeTo::create(0, 255), engine::ScaleTo::create(0, 0, 1),
                                             engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1, 1))));
}

void popUp(engine::Sprite* mark) {
    mark->runAction(engine::Sequence::create(engine::FadeTo::create(0, 255), engine::ScaleTo::create(0, 0),
                                             engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 1, 1))));
}

// The end value is fixed at the call: from 40 with by 10 it runs to 50. Let one rise finish before
// the next, as a call made at 45 would aim for 55, not 60.
void raiseProgress(engine::ProgressTimer* bar, float by, float seconds) {
    if (!bar) return;
    const float now = bar->getPercentage();
    bar->runAction(engine::ProgressFromTo::create(seconds, now, now + by));
}

void fillProgress(engine::ProgressTimer* bar, float seconds) {
    if (!bar) return;
    // An unfinished raiseProgress would otherwise keep writing its own percentage while this one
    // runs.
    bar->stopAllActions();
    bar->runAction(engine::ProgressFromTo::create(seconds, bar->getPercentage(), 100));
}

// From opacity 255 the stain reaches 15 on the 120th rub (255 - 240) and is then cleared to 0. A
// cleared stain gives true again on each further call, so the caller must count it once. The tip
// may be null, the stain may not.
bool rubAway(engine::Sprite* stain, engine::Sprite* tip) {
    // The sums are done in int and clamped before the cast; in 8 bits, 254 + 2 would wrap to 0
    // and, below, 1 - 2 to 255.
    if (tip) tip->setOpacity(static_cast<std::uint8_t>(std::min(255, tip->getOpacity() + 2)));
    stain->setOpacity(static_cast<std::uint8_t>(std::max(0, stain->getOpacity() - 2)));
    if (stain->getOpacity() <= 15) {
        if (tip) tip->setOpacity(255);
        stain->setOpacity(0);
        stain->setScale(1);
        return true;
    }
    // Rubs arrive faster than the growth runs, so a new step waits for the last: 0.8 becomes 0.85
    // over half a second, however many rubs come meanwhile.
    if ((stain->getScaleX() < 1 || stain->getScaleY() < 1) && stain->getNumberOfRunningActions() == 0)
        stain->runAction(engine::ScaleTo::create(0.5f, stain->getScaleX() + 0.05f, stain->getScaleY() + 0.05f));
    return false;
}

void spurtBlood(engine::Node* layer, engine::Vec2 at, int z) {
    engine::ParticleSystem* blood = level_kit::makeParticles("Blood_Fountain.plist");
    blood->setPosition(at);
    blood->setScale(0.5f);
    blood->setAutoRemoveOnFinish(true);
    layer->addChild(blood, z);
}

void clackStapler(engine::Sprite* stapler) {
    // Any running action counts, so a stapler that is being moved by one does not clack either.
    if (!stapler || stapler->getNumberOfRunningActions() > 0) return;
    engine::Animation* clack = engine::Animation::create();
    clack->addSpriteFrameWithFile("Stepler_Open.png");
    clack->addSpriteFrameWithFile("Stepler_Close.png");
    clack->setDelayPerUnit(0.1f);
    stapler->runAction(engine::Animate::create(clack));
}

// Null on either side stands for world space, so with both null the point comes back unchanged.
engine::Vec2 convertBetween(const engine::Node* from, engine::Vec2 point, const engine::Node* to) {
    engine::Vec2 world = from ? from->convertToWorldSpace(point) : point;
    return to ? to->convertToNodeSpace(world) : world;
}

TouchPoints touchPoints(const engine::Touch* touch, const engine::Node* level, const engine::Node* zoomLayer,
                        const engine::Node* panelLayer) {
    // The view's point is the design space, which is the world's.
    const engine::Vec2 world = touch->getLocationInView();
    // A null layer yields the world point. Otherwise the layer's scale is undone: at 1.2 about x =
    // 384, a touch at x = 504 lies at 484 in the layer (384 + 120 / 1.2).
    auto in = [world](const engine::Node* n) { return n ? n->convertToNodeSpace(world) : world; };
    return {in(level), in(zoomLayer), in(panelLayer)};
}

}  // namespace drag_tool
