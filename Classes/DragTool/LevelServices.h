// The small services every drag-the-tool level carries: once-only voice-overs,
// a voice-over that cuts the previous one, the red alarm with its siren, the
// patient layer's zoom, the guide arrows' bobbing and touch points in the
// three spaces. Node makers and effects are the level kit's (LevelKit.h).
#pragma once

#include <functional>
#include <span>
#include <string>

#include "LevelKit.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

class SoundAction;

namespace engine {
class Action;
class Layer;
class Node;
class ParticleSystem;
class ProgressTimer;
class SkeletonAnimation;
class Sprite;
class Touch;
}  // namespace engine

namespace drag_tool {

inline constexpr const char* kPanelSound = "panel Entry & Exit.mp3";
inline constexpr const char* kButtonSound = "Other button.mp3";
inline constexpr const char* kToolPutSound = "tool put in panel.mp3";
inline constexpr const char* kSiren = "Ambulance Sound.mp3";

// checkVocalOnce over a level's flags: true the first time n is asked (and n is
// marked), false afterwards. A number outside the flags is never spoken.
bool firstTime(std::span<unsigned char> flags, int n);
bool firstTime(std::span<bool> flags, int n);
// playVocal: cuts the voice-over in voiceId, plays file and keeps its id.
void playVoice(unsigned& voiceId, const std::string& file);

// The siren as it runs, kept by a level whose siren can outlive it: a
// stopped action does not cut its sound, so leaving takes the sequence off
// its node (its second part never starts) and cuts what still sounds. The
// node's other actions (an alarm's blinking) go on.
struct SirenParts {
    engine::RefPtr<SoundAction> parts[2];
    engine::RefPtr<engine::Action> sequence;
    engine::RefPtr<engine::Node> runner;
    void cut() const;
};

// setRedEffect: the overlay blinks and the siren sounds (blinkAlarm, soundSiren).
void startAlarm(engine::Sprite* overlay, bool& sirenPlayed, SirenParts* keep = nullptr);
// The overlay shows and blinks forever: 20 blinks between opacity 100 and
// 255, then one blank frame.
void blinkAlarm(engine::Sprite* overlay);
// The first call of a visit (sirenPlayed still false) sounds the siren for
// 12 s on the node, cut at its end; later calls are silent. A level without
// an overlay runs it on any node whose actions nothing else stops.
void soundSiren(engine::Node* runner, bool& sirenPlayed, SirenParts* keep = nullptr);
// stopRedEffect: the blinking and the siren's sequence stop, the overlay (or
// the siren's node) hides and every effect stops.
void stopAlarm(engine::Node* overlay);

// A bottle's pour: it tips over in 0.7 s, pours (start to stop) for 2.5 s
// while it drifts by `drift`, and rights itself in 0.5 s; the drip sounds
// from 0.7 s for 2.7 s.
void tipAndPour(engine::Sprite* bottle, engine::Vec2 drift, std::function<void()> start, std::function<void()> stop);

// The patient layer scales in 0.5 s to the scale, about its centre, after
// whatever zoom ran is stopped.
void zoomTo(engine::Node* layer, engine::Vec2 scale);

// Guide arrows: each gets scale 1, loses its actions, opacity 255 and the
// rotation, and bobs forever by `by` and back, 0.3 s each way. Positions are
// left alone, so parked arrows stay off screen.
void resetArrows(std::span<engine::Sprite*> arrows, float rotation, engine::Vec2 by);
void bob(engine::Sprite* arrow, engine::Vec2 by);
// Opacity 0, far off screen.
void parkArrow(engine::Sprite* arrow);

// The scene every drag level builds alike. The step progress bar: its frame
// on the level at z, the bar in it filling from the left, at 0 %.
engine::ProgressTimer* addProgressBar(engine::Node* level, engine::Sprite*& frame, engine::Vec2 at, int z);
// The patient's layer at z 0: it holds still at 1.2 for a second, then settles to 1.0 in a second.
engine::Layer* addZoomLayer(engine::Node* level);
// The guide arrows, parked and bobbing, above everything on the patient.
void addGuideArrows(engine::Node* zoomLayer, std::span<engine::Sprite*> arrows);
// The held tool's unseen tip and the step's unseen zone (scale 5) on the patient.
void addTipAndZone(engine::Node* zoomLayer, engine::Sprite*& tip, engine::Sprite*& zone);

// A step's marks: a line shows at once and grows from its anchor in x; a
// stitch or staple shows at once and pops up from nothing; both in 0.5 s with
// back-out easing, and read 255 from the next frame on.
void drawLine(engine::Sprite* line);
void popUp(engine::Sprite* mark);

// A progress bar grows by `by` percent from where it stands, over `seconds`.
void raiseProgress(engine::ProgressTimer* bar, float by, float seconds = 0.1f);
// and fills up from where it stands, its other growth stopped.
void fillProgress(engine::ProgressTimer* bar, float seconds = 0.1f);

// One rub of a cotton over a stain: the cotton's tip soaks by 2 and the stain
// fades by 2. At 15 or less the stain is gone (tip full, stain clear at its
// full size) and true comes back; otherwise the stain spreads towards its full
// size, 0.05 every half second.
bool rubAway(engine::Sprite* stain, engine::Sprite* tip);

// A short spurt of blood at the point of the layer, at half size, gone once it has died away.
void spurtBlood(engine::Node* layer, engine::Vec2 at, int z);

// The stapler's mouth opens and shuts (0.1 s a picture), unless it is already moving.
void clackStapler(engine::Sprite* stapler);

// A point of one node's space in another's, through world space.
engine::Vec2 convertBetween(const engine::Node* from, engine::Vec2 point, const engine::Node* to);

struct TouchPoints {
    engine::Vec2 level, zoom, panel;
};
// The touch in the level layer's, the zoomed layer's and the tray layer's spaces.
TouchPoints touchPoints(const engine::Touch* touch, const engine::Node* level, const engine::Node* zoomLayer,
                        const engine::Node* panelLayer);

}  // namespace drag_tool
