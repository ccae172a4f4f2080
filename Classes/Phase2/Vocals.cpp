// Voice-overs: each step's instruction once per visit, a random praise at
// most once every 3 s, and a throttle that keeps rubbing and cutting sounds
// from piling up. Reset_Vocal is keyed: asking for it while it is pending
// keeps the first time, so the gate clears 3 s after the earlier voice.
#include "Phase2.h"
#include "Phase2/KneeSupport.h"
#include "engine/Engine.h"
#include "engine/core/Log.h"

namespace {
// Indexed by step; steps 11 and 13 speak nothing here.
constexpr const char* kInstructions[Phase2::kLastStep + 1] = {
    "USE AN INJECTION .mp3",
    "APPLY SOME GEL .mp3",
    "USE THE COTTON .mp3",
    "MAKE A MARK .mp3",
    "MAKE A CUT CAREFULLY .mp3",
    "USE THE TONGS .mp3",
    "LET'S FIND THE BROEKEN BONE .mp3",
    "USE THE TWEEZER.mp3",
    "LET'S MEASURE THE LENGTH OF THE BONE .mp3",
    "CUT THE INFECTED PART .mp3",
    "COVER IT PROPERLY .mp3",
    nullptr,
    "COVER IT AGAIN .mp3",
    nullptr,
    "STITCH IT UP .mp3",
    "APPLY SOME CREAM .mp3",
    "SPREAD IT EVENLY WITH COTTON .mp3",
};

constexpr const char* kPraiseVocals[] = {
    "AWESOME .mp3", "BRAVO .mp3",         "FANTASTIC .mp3", "GOOD 1.mp3",    "GOOD JOB .mp3",  "GREAT .mp3",
    "LOVELY .mp3",  "PERFECT .mp3",       "THAT'S GREAT .mp3", "TOO GOOD.mp3", "VERY GOOD.mp3", "WELL DONE .mp3",
};
constexpr unsigned kPraiseCount = sizeof kPraiseVocals / sizeof kPraiseVocals[0];
constexpr float kVocalGateSeconds = 3.0f;
}  // namespace

void Phase2::PLay_Vocal(int step) {
    engine::log("curent%d", step);
    if (step < 0 || step > kLastStep) return;
    if (stepVocalPlayed[step]) return;
    stepVocalPlayed[step] = true;
    vocalBusy = 1;
    scheduleOnce(&Phase2::Reset_Vocal, kVocalGateSeconds);
    engine::AudioPlayer& audio = engine::AudioPlayer::getInstance();
    audio.stopEffect(praiseVocalId);
    audio.stopEffect(stepVocalId);
    if (const char* file = kInstructions[step]) stepVocalId = knee::playSfx(file);
}

void Phase2::Appriciation() {
    if (vocalBusy) return;
    vocalBusy = 1;
    scheduleOnce(&Phase2::Reset_Vocal, kVocalGateSeconds);
    const unsigned draw = engine().random().next() % kPraiseCount;
    praiseVocalId = knee::playSfx(kPraiseVocals[draw]);
}

void Phase2::Reset_Vocal() { vocalBusy = 0; }

void Phase2::Tap_Sound() { knee::playSfx("tap button.mp3"); }

// The background runs no other action, so its action count is the clock.
void Phase2::PlaySfxContinous(const char* file, float delay) {
    if (backgroundSprite->getNumberOfRunningActions() != 0) return;
    knee::playSfx(file);
    backgroundSprite->runAction(engine::DelayTime::create(delay));
}
