// Level 2, the knee bone surgery. A plate rises with one tool at a time for
// seventeen numbered steps (currentTool); each step is a branch of the three
// touch handlers, chosen by the step and a few mode members. A finished step
// calls Plat_Out, which advances the step and brings the next tool. The
// level's timeline starts when init runs; it reads no global state.
//
// The operations are split over Classes/Phase2/: the plate and tools, voices,
// hints, the wound set, the bone close-ups, the pickers, the touch frame and
// the steps.
#pragma once

#include <cstdint>

#include "Phase2/ScrollPicker.h"
#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"
#include "engine/input/Touch.h"
#include "engine/nodes/Scene.h"

namespace engine {
class Event;
class KeyboardListener;
class ParticleSystem;
class ProgressTimer;
class Sprite;
class Touch;
class TouchListener;
}  // namespace engine

class HintAnimation;
class ParticleSetup;
class SettingPanel;

class Phase2 : public engine::Layer {
public:
    static constexpr int kSteps = 20;
    static constexpr int kLastStep = 16;
    static constexpr int kLevelEnd = 17;
    static constexpr int kMarks = 7;
    static constexpr int kStitches = 15;
    static constexpr int kInjuryDiffs = 8;

    // A new scene holding one layer of this level.
    static engine::Scene* scene();
    static Phase2* create();
    ~Phase2() override;
    bool init() override;

    virtual void onKeyReleased(engine::KeyCode code, engine::Event* event);
    virtual bool onTouchesBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchesEnded(engine::Touch* touch, engine::Event* event);

    // Scheduled starts and the level end.
    void Start_Ambulance();
    void Start_VOcal();
    void EnabledKeyBack();
    void Start_View();
    void TouchEnable();
    void KeyPadEnable();
    void Complete_View();

    // The plate and the zoom.
    void Create_Plat();
    void Create_Tools_Panel();
    void Create_Tools_Move();
    void Plat_In();
    void Plat_Out();
    void View_Zoom_In();
    void View_Zoom_Out();

    // Voices and sounds.
    void PLay_Vocal(int step);
    void Appriciation();
    void Reset_Vocal();
    void Tap_Sound();
    void PlaySfxContinous(const char* file, float delay);

    // Hints.
    void Show_Hint_Pick(int step);
    void Show_Hint_dest(int step);
    void Hide_All_Hint();
    void Show_Cutter_Hint();

    // The wound and injury set.
    void Create_Injury();
    void stop_liquid();

    // The bone close-ups.
    void Create_Top_Bone();
    void Top_Bone_In();
    void Top_Bone_Out();
    void Change_Saw_Position();
    void Saw_Action_Finish();
    void Create_Down_Bone();
    void Down_Bone_In();
    void Down_Bone_Out();
    void Sander_Task_Inc();

    // The variant pickers.
    void Create_Injection_Scroll();
    void Create_Cutter_Scroll();
    void Create_Plucker_Scroll();
    void Inj_Scroll_Action(engine::Ref* sender);
    void Cutter_Scroll_Action(engine::Ref* sender);
    void Plucker_Scroll_Action(engine::Ref* sender);
    void Inj_Scroll_NextPrev_Action(engine::Ref* sender);
    void Cutter_Scroll_NextPrev_Action(engine::Ref* sender);
    void Plucker_Scroll_NextPrev_Action(engine::Ref* sender);
    void Scroll_Item_Touch_On();
    void Scroll_Cutter_Item_Touch_On();
    void Scroll_Plucker_Item_Touch_On();
    void Show_Inj_In();
    void Hide_Inj_Out();
    void Show_Cutter_In();
    void Hide_Cutter_Out();
    void Show_Plucker_In();
    void Hide_Plucker_Out();

    // The engine layer's own touch and keypad handling (off until 3 s).
    bool isLayerTouchEnabled() const { return layerTouchEnabled; }
    bool isLayerKeypadEnabled() const { return layerKeypadEnabled; }

    engine::TouchListener* touchListener = nullptr;
    engine::Sprite* hintBubble = nullptr;
    SettingPanel* settingPanel = nullptr;
    engine::Vec2 injectionSlots[50];
    engine::Vec2 cutterSlots[50];
    engine::Sprite* StitchProbe = nullptr;
    engine::Vec2 touchPoint;
    int injectionChoice = 0;
    int cutterChoice = 0;
    int pluckerChoice = 0;
    int currentTool = 0;
    int cutterMode = 0;
    int tongsTaps = 0;
    int tweezerMode = 0;
    bool toolInHand = false;
    bool cutterPickerOpen = false;
    bool boneSearchArmed = false;
    bool pluckerPickerOpen = false;
    bool meterArmed = false;
    engine::Vec2 dropTargets[10];
    int woundCloseState = 0;
    int woundCloseCount = 0;
    engine::Layer* zoomLayer = nullptr;
    engine::Sprite* backgroundSprite = nullptr;
    engine::Sprite* redPart = nullptr;
    HintAnimation* screenHint = nullptr;
    HintAnimation* bodyHint = nullptr;
    HintAnimation* markHints[kMarks] = {};
    HintAnimation* stitchHints[kStitches] = {};
    engine::Sprite* toolTray = nullptr;
    bool stepDone[kSteps] = {};
    engine::Sprite* panelTool[kSteps] = {};
    engine::Sprite* handTool[kSteps] = {};
    engine::Sprite* tongsTargets[3] = {};
    engine::Sprite* sander = nullptr;
    engine::Sprite* bottleCap = nullptr;
    engine::Sprite* blurImage = nullptr;
    engine::Sprite* tweezerHalf = nullptr;
    engine::Sprite* gelLiquid = nullptr;
    engine::Sprite* creamLiquid = nullptr;
    engine::ParticleSystem* gelParticles = nullptr;
    engine::ParticleSystem* creamParticles = nullptr;
    engine::Sprite* markDots[kMarks] = {};
    engine::Vec2 markPoints[kMarks];
    engine::ProgressTimer* WoundReveal = nullptr;
    engine::Sprite* woundSprite = nullptr;
    engine::Sprite* progressBack = nullptr;
    engine::ProgressTimer* progressBar = nullptr;
    engine::Sprite* injuryDiffs[kInjuryDiffs] = {};
    engine::Sprite* bonePiece = nullptr;
    engine::Sprite* stitches[kStitches] = {};
    bool injectionArmed = false;
    bool injectionPickerOpen = false;
    ScrollPicker injectionPicker;
    ScrollPicker cutterPicker;
    ScrollPicker pluckerPicker;
    std::uint8_t sawSecondPass = 0;
    engine::Layer* TopBoneLayer = nullptr;
    engine::Sprite* topBone = nullptr;
    engine::Sprite* topCut1 = nullptr;
    engine::Sprite* topCut2 = nullptr;
    engine::Sprite* topBelt = nullptr;
    engine::ParticleSystem* sawParticles = nullptr;
    engine::ParticleSystem* sanderParticles = nullptr;
    int sanderPass = 0;
    bool sanderInHand = false;
    engine::Layer* DownBoneLayer = nullptr;
    engine::Sprite* downBone = nullptr;
    engine::Sprite* downBelt = nullptr;
    ParticleSetup* particleSetup = nullptr;
    unsigned stepVocalId = 0;
    unsigned praiseVocalId = 0;
    int vocalBusy = 0;
    bool stepVocalPlayed[kSteps] = {};

private:
    // The touch frame and the step branches (Classes/Phase2/*Steps.cpp).
    bool touches(const engine::Node* node) const;
    void pickTool(int t);
    void releaseTool(int t);
    void moveToolInHand(int t);
    void closeInjectionPicker();
    void injectTap();
    void closeCutterPicker();
    void takeUpCutter();
    void tongsTap();
    void findBone();
    void closePluckerPicker();
    void takeUpTweezer();
    void readMeter();
    void secondSawPass();
    void takeSander();
    void scrubByTouch();
    void nextScrub();
    void startClosing();
    void closingTap();
    void injectionMoved();
    void gelMoved();
    void cottonMoved(int t, engine::Sprite* liquid, const char* soakedImage);
    void markerMoved();
    void cutterMoved();
    void tongsMoved();
    void rotatorMoved();
    void tweezerMoved();
    void meterMoved();
    void sawMoved();
    void upperBeltMoved();
    void sanderMoved();
    void lowerBeltMoved();
    void needleMoved();
    void creamMoved();
    void pourBottle(int t, engine::ParticleSystem* pour, engine::Sprite* liquid, const char* cappedImage);
    void beltPlaced(int t, engine::Sprite* belt);
    void cutterLifted();
    void tweezerLifted();
    void sanderLifted();
    void runScrub(const engine::Vec2 (&moves)[5]);
    void updateTouchPoint(engine::Touch* touch);
    void leaveLevel();
    void setLayerKeypadEnabled(bool enabled);

    bool layerTouchEnabled = false;
    bool layerKeypadEnabled = false;
    engine::KeyboardListener* keypadListener = nullptr;
    // The bone piece's own hold while it changes parent.
    engine::RefPtr<engine::Sprite> bonePieceHold;
};
