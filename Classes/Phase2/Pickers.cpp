// The knee level's three variant pickers: syringes (step 0), cutters (step
// 4) and pluckers (step 7). A choice retextures the tool in hand; leaving by
// the tick arms the step. The plucker picker's next button stays dimmed, so
// its second page is never reached and pluckers 1 to 5 are offered.
#include "HintAnimation.h"
#include "Phase2.h"
#include "Phase2/KneeSupport.h"
#include "VariantPickerDefs.h"
#include "engine/core/Log.h"

namespace {
using engine::Vec2;
using Press = ScrollPicker::Press;

constexpr int kForever = 2147483647;
// Both slot tables are filled for indexes 0 to 5, so each must hold at least six entries; placeOf
// adds one to the index before it asks the wrapped picker.
constexpr int kTableEntries = 6;  // of injectionSlots and cutterSlots

// A null sender, or one that is not a node, fails the cast and yields kInvalidTag. The tag goes to
// the log alone; the choice itself comes from the picker.
int tagOf(const engine::Ref* sender) {
    const auto* node = dynamic_cast<const engine::Node*>(sender);
    return node ? node->getTag() : engine::Node::kInvalidTag;
}

// The buttons' callback every picker shares: true for the tick; a page turn
// brings the picker's items back once their lock is over.
bool tickPressed(Phase2* level, ScrollPicker& picker, engine::Ref* sender, void (Phase2::*itemsOn)()) {
    // One tap must call press exactly once, since the call itself plays the sound and turns the
    // page; the result is kept for both tests.
    const Press press = picker.press(sender);
    // The page turn has left the item menu off. Without this delayed call the variants would stay
    // dead, so itemsOn must be the method that belongs to the same picker.
    if (press == Press::Page) level->scheduleOnce(itemsOn, picker.itemLockSeconds());
    return press == Press::Ok;
}
}  // namespace

// The picker is built before its slots are read. The callbacks hold a bare pointer to this level,
// so it has to outlive the menus that call them.
void Phase2::Create_Injection_Scroll() {
    injectionPicker.build(
        this, pickers::kKneeInjectionPicker, [this](engine::Ref* s) { Inj_Scroll_Action(s); },
        [this](engine::Ref* s) { Inj_Scroll_NextPrev_Action(s); });
    for (int i = 0; i < kTableEntries; ++i) injectionSlots[i] = injectionPicker.placeOf(i);
}

void Phase2::Create_Cutter_Scroll() {
    cutterPicker.build(
        this, pickers::kKneeCutterPicker, [this](engine::Ref* s) { Cutter_Scroll_Action(s); },
        [this](engine::Ref* s) { Cutter_Scroll_NextPrev_Action(s); });
    for (int i = 0; i < kTableEntries; ++i) cutterSlots[i] = cutterPicker.placeOf(i);
}

void Phase2::Create_Plucker_Scroll() {
    pluckerPicker.build(
        this, pickers::kKneePluckerPicker, [this](engine::Ref* s) { Plucker_Scroll_Action(s); },
        [this](engine::Ref* s) { Plucker_Scroll_NextPrev_Action(s); });
}

void Phase2::Inj_Scroll_Action(engine::Ref* sender) {
    if (injectionPicker.press(sender) != Press::Variant) return;
    // The choice counts from 0 and the picture names from 1: the third variant gives choice 2 here
    // and picture number 3 below.
    injectionChoice = injectionPicker.choice();
    engine::log("Tag = %d", tagOf(sender));
    // The picture goes to whatever tool the current step has in hand, so the picker may be open
    // during its own step only.
    handTool[currentTool]->setTexture(knee::numbered(pickers::kKneeInjection.look, injectionChoice + 1));
}

void Phase2::Cutter_Scroll_Action(engine::Ref* sender) {
    if (cutterPicker.press(sender) != Press::Variant) return;
    cutterChoice = cutterPicker.choice();
    handTool[currentTool]->setTexture(knee::numbered(pickers::kKneeCutter.look, cutterChoice + 1));
}

void Phase2::Plucker_Scroll_Action(engine::Ref* sender) {
    if (pluckerPicker.press(sender) != Press::Variant) return;
    pluckerChoice = pluckerPicker.choice();
    handTool[currentTool]->setTexture(knee::numbered(pickers::kKneePlucker.look, pluckerChoice + 1));
    // The plucker is drawn as two sprites; both take the same number, or the halves would come
    // from different variants.
    tweezerHalf->setTexture(knee::numbered(pickers::kKneePlucker.secondLook, pluckerChoice + 1));
    // Next acts at opacity 255 alone, so it is set again after each choice to keep the second page
    // shut.
    pluckerPicker.nextButton->setOpacity(pickers::kKneePluckerNext);
}

void Phase2::Inj_Scroll_NextPrev_Action(engine::Ref* sender) {
    if (!tickPressed(this, injectionPicker, sender, &Phase2::Scroll_Item_Touch_On)) return;
    // From now on a touch on the syringe in hand injects. The picker can also be left by touching
    // above it, through closeInjectionPicker, which must set the same state.
    injectionArmed = true;
    Hide_Inj_Out();
    screenHint->OneWayHintAnimation(0.5f, 566 * knee::sx(), 655 * knee::sy(), 539 * knee::sx(), 565 * knee::sy(),
                                    kForever, 1);
}

void Phase2::Cutter_Scroll_NextPrev_Action(engine::Ref* sender) {
    if (!tickPressed(this, cutterPicker, sender, &Phase2::Scroll_Cutter_Item_Touch_On)) return;
    Hide_Cutter_Out();
    // Mode 1 means the cutter waits to be taken up: the next touch on it reaches takeUpCutter.
    cutterMode = 1;
    // The hint starts from where the cutter stands. Placed at design point (431, 766), it gives a
    // stroke from (401, 716) down to (451, 216).
    const Vec2 p = handTool[currentTool]->getPosition();
    bodyHint->OneWayHintAnimation(0, p.x - 30 * knee::sx(), p.y - 50 * knee::sy(), p.x + 20 * knee::sx(),
                                  p.y - 550 * knee::sy(), kForever, 2);
}

void Phase2::Plucker_Scroll_NextPrev_Action(engine::Ref* sender) {
    if (!tickPressed(this, pluckerPicker, sender, &Phase2::Scroll_Plucker_Item_Touch_On)) return;
    Hide_Plucker_Out();
    Hide_All_Hint();
    // Mode 1 lets a touch on the plucker take it up. While the mode is not 0, lifting the finger
    // does not send the tool back to the plate.
    tweezerMode = 1;
    screenHint->OneWayHintAnimation(0, 451 * knee::sx(), 537 * knee::sy(), 405 * knee::sx(), 69 * knee::sy(),
                                    kForever, 2);
}

// Named methods and not lambdas, because tickPressed takes a pointer to a member function for its
// delayed call.
void Phase2::Scroll_Item_Touch_On() { injectionPicker.itemMenuOn(); }
void Phase2::Scroll_Cutter_Item_Touch_On() { cutterPicker.itemMenuOn(); }
void Phase2::Scroll_Plucker_Item_Touch_On() { pluckerPicker.itemMenuOn(); }

// The flags are the level's own and are passed by reference. They change as the slide starts, so a
// touch above a picker that is already leaving does not close it twice.
void Phase2::Show_Inj_In() { injectionPicker.show(injectionPickerOpen); }
void Phase2::Hide_Inj_Out() { injectionPicker.hide(injectionPickerOpen); }
void Phase2::Show_Cutter_In() { cutterPicker.show(cutterPickerOpen); }
void Phase2::Hide_Cutter_Out() { cutterPicker.hide(cutterPickerOpen); }
void Phase2::Show_Plucker_In() { pluckerPicker.show(pluckerPickerOpen); }
void Phase2::Hide_Plucker_Out() { pluckerPicker.hide(pluckerPickerOpen); }
