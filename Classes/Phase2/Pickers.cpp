// The knee level's three variant pickers: syringes (step 0), cutters (step
// 4) and pluckers (step 7). A choice retextures the tool in hand; leaving by
// the tick arms the step. The plucker picker's next button stays dimmed, so
// its second page is never reached and pluckers 1 to 5 are offered.
#include "HintAnimation.h"
#include "Phase2.h"
#include "Phase2/KneeSupport.h"
#include "engine/core/Log.h"

namespace {
using engine::Vec2;

constexpr int kForever = 2147483647;
constexpr std::uint8_t kPluckerNextOpacity = 155;

constexpr ScrollPickerSpec kInjectionSpec{1000, "Panel_Injection_%d.png", 6, 3, 1.0f, true, 255};
constexpr ScrollPickerSpec kCutterSpec{2000, "Panel_Cutter_%d.png", 6, 3, 0.8f, true, 255};
constexpr ScrollPickerSpec kPluckerSpec{3000, "Plucker_Panel_%d.png", 9, 5, 1.0f, false, kPluckerNextOpacity};

constexpr Vec2 kSlotPlaces[6] = {{100, 45}, {300, 45}, {500, 45}, {100, 45}, {300, 45}, {500, 45}};
}  // namespace

void Phase2::Create_Injection_Scroll() {
    for (int i = 0; i < 6; ++i) injectionSlots[i] = kSlotPlaces[i];
    injectionPicker.build(
        this, kInjectionSpec, injectionSlots, [this](engine::Ref* s) { Inj_Scroll_Action(s); },
        [this](engine::Ref* s) { Inj_Scroll_NextPrev_Action(s); });
}

void Phase2::Create_Cutter_Scroll() {
    for (int i = 0; i < 6; ++i) cutterSlots[i] = kSlotPlaces[i];
    cutterPicker.build(
        this, kCutterSpec, cutterSlots, [this](engine::Ref* s) { Cutter_Scroll_Action(s); },
        [this](engine::Ref* s) { Cutter_Scroll_NextPrev_Action(s); });
}

void Phase2::Create_Plucker_Scroll() {
    Vec2 places[9];
    float offset = 0;
    for (int i = 0; i < 9; ++i) {
        places[i] = {100 + offset, 50};
        offset = i == 4 ? 0 : offset + 110;
    }
    pluckerPicker.build(
        this, kPluckerSpec, places, [this](engine::Ref* s) { Plucker_Scroll_Action(s); },
        [this](engine::Ref* s) { Plucker_Scroll_NextPrev_Action(s); });
}

void Phase2::Inj_Scroll_Action(engine::Ref* sender) {
    Tap_Sound();
    injectionChoice = injectionPicker.choose(sender);
    engine::log("Tag = %d", ScrollPicker::tagOf(sender));
    handTool[currentTool]->setTexture(knee::numbered("InjectionOnBody%d.png", injectionChoice + 1));
}

void Phase2::Cutter_Scroll_Action(engine::Ref* sender) {
    Tap_Sound();
    cutterChoice = cutterPicker.choose(sender);
    handTool[currentTool]->setTexture(knee::numbered("Use_Cutter_%d.png", cutterChoice + 1));
}

void Phase2::Plucker_Scroll_Action(engine::Ref* sender) {
    Tap_Sound();
    pluckerChoice = pluckerPicker.choose(sender);
    handTool[currentTool]->setTexture(knee::numbered("Plucker_Use_%d_0.png", pluckerChoice + 1));
    tweezerHalf->setTexture(knee::numbered("Plucker_Use_%d_1.png", pluckerChoice + 1));
    pluckerPicker.nextButton->setOpacity(kPluckerNextOpacity);
}

void Phase2::Inj_Scroll_NextPrev_Action(engine::Ref* sender) {
    if (ScrollPicker::tagOf(sender) == ScrollPicker::kTickTag) {
        Tap_Sound();
        injectionPicker.bounceTick();
        injectionArmed = true;
        Hide_Inj_Out();
        screenHint->OneWayHintAnimation(0.5f, 566 * knee::sx(), 655 * knee::sy(), 539 * knee::sx(), 565 * knee::sy(),
                                        kForever, 1);
        return;
    }
    if (!injectionPicker.canTurn(sender)) return;
    Tap_Sound();
    injectionPicker.turnPage(sender);
    scheduleOnce(&Phase2::Scroll_Item_Touch_On, 1.0f);
}

void Phase2::Cutter_Scroll_NextPrev_Action(engine::Ref* sender) {
    if (ScrollPicker::tagOf(sender) == ScrollPicker::kTickTag) {
        Tap_Sound();
        cutterPicker.bounceTick();
        Hide_Cutter_Out();
        cutterMode = 1;
        const Vec2 p = handTool[currentTool]->getPosition();
        bodyHint->OneWayHintAnimation(0, p.x - 30 * knee::sx(), p.y - 50 * knee::sy(), p.x + 20 * knee::sx(),
                                      p.y - 550 * knee::sy(), kForever, 2);
        return;
    }
    if (!cutterPicker.canTurn(sender)) return;
    Tap_Sound();
    cutterPicker.turnPage(sender);
    scheduleOnce(&Phase2::Scroll_Cutter_Item_Touch_On, 1.0f);
}

void Phase2::Plucker_Scroll_NextPrev_Action(engine::Ref* sender) {
    if (ScrollPicker::tagOf(sender) == ScrollPicker::kTickTag) {
        Tap_Sound();
        pluckerPicker.bounceTick();
        Hide_Plucker_Out();
        Hide_All_Hint();
        tweezerMode = 1;
        screenHint->OneWayHintAnimation(0, 451 * knee::sx(), 537 * knee::sy(), 405 * knee::sx(), 69 * knee::sy(),
                                        kForever, 2);
        return;
    }
    if (!pluckerPicker.canTurn(sender)) return;
    Tap_Sound();
    pluckerPicker.turnPage(sender);
    scheduleOnce(&Phase2::Scroll_Plucker_Item_Touch_On, 1.0f);
}

void Phase2::Scroll_Item_Touch_On() { injectionPicker.itemMenuOn(); }
void Phase2::Scroll_Cutter_Item_Touch_On() { cutterPicker.itemMenuOn(); }
void Phase2::Scroll_Plucker_Item_Touch_On() { pluckerPicker.itemMenuOn(); }

void Phase2::Show_Inj_In() { injectionPicker.show(injectionPickerOpen); }
void Phase2::Hide_Inj_Out() { injectionPicker.hide(injectionPickerOpen); }
void Phase2::Show_Cutter_In() { cutterPicker.show(cutterPickerOpen); }
void Phase2::Hide_Cutter_Out() { cutterPicker.hide(cutterPickerOpen); }
void Phase2::Show_Plucker_In() { pluckerPicker.show(pluckerPickerOpen); }
void Phase2::Hide_Plucker_Out() { pluckerPicker.hide(pluckerPickerOpen); }
