// Every level's variant pickers: one definition a picker and the families of
// variants with the tools' looks. The drag-tool sub-panel is the
// definition's defaults; the panel-tool choice layer and the knee's scroll
// picker start from the two design definitions below. A family table is
// indexed by the level's own family enum.
#pragma once

#include <iterator>

#include "LevelKit.h"
#include "SubPanelFor3.h"
#include "VariantPicker.h"

namespace pickers {

// ---- the drag-tool sub-panel ----

inline constexpr VariantPickerDef kSubPanel{};

// Ten items of which two pages show (looks 1 to 6).
constexpr VariantPickerDef tenOnTwoPages(VariantPickerDef d) {
    d.variants = 10;
    d.pageLimit = 2;
    return d;
}

// The tick at y scale 0.8, always or only on tall screens.
constexpr VariantPickerDef squatTick(VariantPickerDef d, bool onlyOnIphone5) {
    buttonOf(d, PickerRole::Ok).scale = {1, 0.8f};
    buttonOf(d, PickerRole::Ok).scaleOnlyOnIphone5 = onlyOnIphone5;
    return d;
}

// Baby delivery (level 1), by SubPanelFor: two pages of three.
inline constexpr VariantPickerDef kBabySubPanel = kSubPanel;
inline constexpr VariantFamily kBabyFamilies[] = {
    {"Panel_Injection_%d.png", 6, "InjectionOnBody%d.png"},
    {"Panel_Cutter_%d.png", 6, "Use_Cutter_%d.png"},
};

// The two head levels (3 and 9), by SubPanelFor3: nine injections, nine
// cutters, and four plate colours in one row.
inline constexpr PickerPlace kPlateRow[] = {
    {{0.5f, 0.5f}, {-230, 0}}, {{0.5f, 0.5f}, {-70, 0}}, {{0.5f, 0.5f}, {70, 0}}, {{0.5f, 0.5f}, {230, 0}}};
inline constexpr VariantFamily kSubPanelFor3Families[] = {
    {"Panel_Injection_%d.png", 9, "InjectionOnBody%d.png"},
    {"Panel_Cutter_%d.png", 9, "Use_Cutter_%d.png"},
    {"Plate%d.png", 4, "StichBase%d.png", nullptr, kPlateRow},
};
static_assert(std::size(kSubPanelFor3Families) == SubPanelPlate3 + 1);

// Head surgery (level 3): ten items of which two pages show (looks 1 to
// 6: the next arrow dims on page 2), on a scaled plate, the squat tick, a
// longer slide-out sound; a refill parks the items far off.
inline constexpr VariantPickerDef kHeadSubPanel = [] {
    VariantPickerDef d = squatTick(tenOnTwoPages(kSubPanel), false);
    d.plateByScreen = true;
    d.out.soundSeconds = 0.5f;
    d.refillParks = true;
    return d;
}();

// Second head surgery (level 9): as level 3, the squat tick only on tall screens, the short slide-out sound. Its plate step slides the
// panel in with a 0.5 s sound (slideIn's argument).
inline constexpr VariantPickerDef kHead2SubPanel = [] {
    VariantPickerDef d = squatTick(kHeadSubPanel, true);
    d.out.soundSeconds = 0.16f;
    return d;
}();

// Elbow (level 4), by SubPanelFor4: a scaled plate. The tweezer's five looks
// leave its sixth item on page 2; the level hides it.
inline constexpr VariantPickerDef kElbowSubPanel = [] {
    VariantPickerDef d = kSubPanel;
    d.plateByScreen = true;
    return d;
}();
inline constexpr VariantFamily kElbowFamilies[] = {
    {"Panel_Injection_%d.png", 6, "InjectionOnBody%d.png"},
    {"Panel_Cutter_%d.png", 6, "Use_Cutter_%d.png"},
    {"Plucker_Panel_%d.png", 5, "Plucker_Use_%d_1.png", "Plucker_Use_%d_0.png"},
};

// Stomach (level 6), by SubPanelFor6.
inline constexpr VariantPickerDef kStomachSubPanel = squatTick(tenOnTwoPages(kSubPanel), true);
inline constexpr VariantFamily kStomachFamilies[] = {
    {"Panel_Injection_%d.png", 10, "InjectionOnBody%d.png"},
    {"Panel_Cutter_%d.png", 9, "Use_Cutter_%d.png"},
};

// Shoulder (level 7), by SubPanelFor7. The cutter's look only exchanges the
// tool's texture, keeping its first picture's rectangle.
inline constexpr VariantPickerDef kShoulderSubPanel = tenOnTwoPages(kSubPanel);
inline constexpr VariantFamily kShoulderFamilies[] = {
    {"Panel_Injection_%d.png", 10, "InjectionOnBody%d.png"},
    {"Panel_Cutter_%d.png", 9, "Panel_Cutter_%d.png"},
};

// ---- the panel-tool choice layer ----

// Built at each opening and slid up from the right; OK parks it out of sight
// at once. Buttons answer lit and still (a bounce rests them 0.4 s).
inline constexpr VariantPickerDef kChoiceLayer = [] {
    VariantPickerDef d;
    d.z = 10;
    d.waiting = {768, -430};
    d.in = {{0, -430}, 0.5f};
    d.out = {{1000, 10000}, 0};
    d.closeAboveY = 177;
    d.closeOnlyAtRest = false;
    d.plateAt = {384, 512};
    buttonOf(d, PickerRole::Ok).at = {{1, 1}, {-40, 10}};
    d.sound = "tap button.mp3";
    d.pageLimit = 2;
    d.restWhileArrowsMove = false;
    d.restWhileMoving = true;
    d.itemSqueeze = d.arrowSqueeze;
    d.pageRestSeconds = 0;
    d.refillLog = nullptr;
    return d;
}();

// A picker that shows one family from its first picture on.
constexpr VariantPickerDef withFamily(VariantPickerDef d, const VariantFamily& family) {
    d.firstPictures = family.pictures;
    d.variants = family.count;
    return d;
}

// Heart transplant (level 5): six pictures; items off page 1 wait 1000 right of their slots.
inline constexpr VariantFamily kHeartInjection{"Panel_Injection_%d.png", 6, "InjectionOnBody%d.png",
                                               "InjectionOnBody%d_1.png"};
inline constexpr VariantFamily kHeartCutter{"Panel_Cutter_%d.png", 6, "Use_Cutter_%d.png"};
inline constexpr VariantPickerDef kHeartLayer = [] {
    VariantPickerDef d = kChoiceLayer;
    d.awayBesideSlot = true;
    return d;
}();
inline constexpr VariantPickerDef kHeartInjectionLayer = withFamily(kHeartLayer, kHeartInjection);
inline constexpr VariantPickerDef kHeartCutterLayer = withFamily(kHeartLayer, kHeartCutter);

// Lung transplant (level 8): ten pictures, two pages; the injection's layer
// logs its page. The knife wears its panel picture.
inline constexpr VariantFamily kLungInjection{"Panel_Injection_%d.png", 10, "InjectionOnBody%d.png",
                                              "InjectionOnBody%d_1.png"};
inline constexpr VariantFamily kLungCutter{"Panel_Cutter_%d.png", 10, "Panel_Cutter_%d.png"};
inline constexpr VariantPickerDef kLungInjectionLayer = [] {
    VariantPickerDef d = withFamily(kChoiceLayer, kLungInjection);
    d.pageLog = "whichselection%d";
    return d;
}();
inline constexpr VariantPickerDef kLungCutterLayer = withFamily(kChoiceLayer, kLungCutter);

// Heart valve (level 10): the lung's layers.
inline constexpr VariantFamily kValveInjection = kLungInjection;
inline constexpr VariantFamily kValveCutter = kLungCutter;
inline constexpr VariantPickerDef kValveInjectionLayer = kLungInjectionLayer;
inline constexpr VariantPickerDef kValveCutterLayer = kLungCutterLayer;

// ---- the knee's scroll picker ----

// A strip on the layer with its items on a menu of their own; everything is
// scaled by the screen factors. A page turn shrinks the old items away and
// grows the new ones, lights the opposite button a second later and leaves
// the items' menu off for a second.
inline constexpr VariantPickerDef kScrollPicker = [] {
    VariantPickerDef d;
    d.z = 20;
    d.waiting = {1024, 0};
    d.in = {{0, 0}, 0.5f};
    d.out = {{1024, 0}, 0.5f};
    d.menusOffWhileOut = true;
    d.closeAboveY = 223;
    d.closeOnlyAtRest = false;
    d.plateAt = {384, 15};
    d.plateAnchor = {0.5f, 0};
    d.plateZ = 10;
    d.plateByScreen = true;
    d.menuOnPlate = false;
    d.menuZ = 11;
    d.ownItemMenu = true;
    d.buttons[0] = {PickerRole::Next, "Panel_next.png", 2001, {{}, {695, 108}}, 255, {0, 0.5f}};
    d.buttons[1] = {PickerRole::Previous, "Panel_previous.png", 2002, {{}, {67, 108}}, 150, {1, 0.5f}};
    d.buttons[2] = {PickerRole::Ok, "Panel_right.png", 2003, {{}, {713, 209}}};
    d.buttonsByScreen = true;
    d.sound = "tap button.mp3";
    d.itemAnchor = {0, 0};
    d.slots[0] = {{}, {100, 45}};
    d.slots[1] = {{}, {300, 45}};
    d.slots[2] = {{}, {500, 45}};
    d.away = {{}, level_kit::kParked};
    d.hiddenAtScaleZero = true;
    d.restWhileArrowsMove = false;
    d.itemSqueeze = {{0.5f, 0.5f}, 0.2f, 0.4f, PickerEase::BackIn, PickerEase::BackOut};
    d.arrowSqueeze = {{1.1f, 1}, 0.2f, 0.2f};
    d.okSqueeze = {{0.9f, 0.9f}, 0.2f, 0.2f};
    d.pageRestSeconds = 0;
    d.otherArrowAfter = 1.0f;
    d.itemLockSeconds = 1.0f;
    d.refillLog = nullptr;
    return d;
}();

// Knee bone (level 2): syringes at step 0, cutters at step 4, pluckers at step 7.
inline constexpr VariantFamily kKneeInjection{"Panel_Injection_%d.png", 6, "InjectionOnBody%d.png"};
inline constexpr VariantFamily kKneeCutter{"Panel_Cutter_%d.png", 6, "Use_Cutter_%d.png"};
inline constexpr VariantFamily kKneePlucker{"Plucker_Panel_%d.png", 9, "Plucker_Use_%d_0.png", "Plucker_Use_%d_1.png"};
// The plucker's next button stays dimmed, so only its first page (pluckers 1 to 5) is offered.
inline constexpr std::uint8_t kKneePluckerNext = 155;

inline constexpr VariantPickerDef kKneeInjectionPicker = [] {
    VariantPickerDef d = withFamily(kScrollPicker, kKneeInjection);
    d.firstTag = 1000;
    return d;
}();
inline constexpr VariantPickerDef kKneeCutterPicker = [] {
    VariantPickerDef d = withFamily(kScrollPicker, kKneeCutter);
    d.firstTag = 2000;
    d.itemScale = 0.8f;
    return d;
}();
inline constexpr VariantPickerDef kKneePluckerPicker = [] {
    VariantPickerDef d = withFamily(kScrollPicker, kKneePlucker);
    d.firstTag = 3000;
    d.perPage = 5;
    for (int k = 0; k < 5; ++k) d.slots[k] = {{}, {100.0f + 110 * k, 50}};
    d.hiddenKeepPlace = true;
    buttonOf(d, PickerRole::Next).opacity = kKneePluckerNext;
    return d;
}();

}  // namespace pickers
