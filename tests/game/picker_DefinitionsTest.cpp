// Every level's picker definition on one small fixture: the pages each
// family shows, where the plate, buttons, slots and waiting items stand, and
// how long slides, sounds and rests last. The built levels' own tests play
// theirs; these rows pin the levels still to come as their Parts give them.
#include <span>
#include <vector>

#include "LevelKit.h"
#include "VariantPickerDefs.h"
#include "picker_TestSupport.h"

namespace {

using namespace picker_test;
using namespace pickers;

constexpr Vec2 kParked = level_kit::kParked;

// ---- pages ----

struct PagesRow {
    const char* name;
    const VariantPickerDef* def;
    std::span<const VariantFamily> families;  // refilled in turn; none: the pictures it is built with
    std::vector<std::string> pages;           // by family: the items each page shows, "123|456"
};

const PagesRow kPages[] = {
    {"Baby", &kBabySubPanel, kBabyFamilies, {"123|456", "123|456"}},
    {"Head", &kHeadSubPanel, kSubPanelFor3Families, {"123|456", "123|456", "1234"}},
    {"Head2", &kHead2SubPanel, kSubPanelFor3Families, {"123|456", "123|456", "1234"}},
    // The tweezer's sixth item stands on page 2 too; the level hides it.
    {"Elbow", &kElbowSubPanel, kElbowFamilies, {"123|456", "123|456", "123|456"}},
    {"Stomach", &kStomachSubPanel, kStomachFamilies, {"123|456", "123|456"}},
    {"Shoulder", &kShoulderSubPanel, kShoulderFamilies, {"123|456", "123|456"}},
    {"HeartInjection", &kHeartInjectionLayer, {}, {"123|456"}},
    {"HeartCutter", &kHeartCutterLayer, {}, {"123|456"}},
    {"LungInjection", &kLungInjectionLayer, {}, {"123|456"}},
    {"LungCutter", &kLungCutterLayer, {}, {"123|456"}},
    {"ValveInjection", &kValveInjectionLayer, {}, {"123|456"}},
    {"ValveCutter", &kValveCutterLayer, {}, {"123|456"}},
    {"KneeInjection", &kKneeInjectionPicker, {}, {"123|456"}},
    {"KneeCutter", &kKneeCutterPicker, {}, {"123|456"}},
    // Its next button stays dimmed: pluckers 1 to 5 only.
    {"KneePlucker", &kKneePluckerPicker, {}, {"12345"}},
};

void PrintTo(const PagesRow& row, std::ostream* os) { *os << row.name; }

class PickerPages : public PickerTest, public ::testing::WithParamInterface<PagesRow> {
protected:
    // Turns every page forward and back; the pages seen, "123|456".
    std::string walk(const char* pattern, int count) {
        const VariantPickerDef& def = *GetParam().def;
        const std::string first = shown();
        std::string pages;
        for (;;) {
            pages += (pages.empty() ? "" : "|") + shown();
            for (const char c : shown()) {
                if (c - '0' <= count) {
                    EXPECT_EQ(picture(item(c - '0')), level_kit::numbered(pattern, c - '0'));
                }
            }
            if (s->next->getOpacity() != def.lit || press(s->next) != Press::Page) break;
            seconds(2);
        }
        if (pages != first) {
            EXPECT_EQ(s->next->getOpacity(), def.dimmed) << "the last page dims next";
        }
        while (s->previous->getOpacity() == def.lit && press(s->previous) == Press::Page) seconds(2);
        EXPECT_EQ(shown(), first);
        EXPECT_EQ(s->page, 1);
        EXPECT_EQ(s->previous->getOpacity(), def.dimmed) << "the first page dims previous";
        return pages;
    }
};

TEST_P(PickerPages, EachFamilyShowsItsVariantsPageByPage) {
    const PagesRow& row = GetParam();
    build(*row.def);
    if (row.families.empty()) {
        seconds(2);
        EXPECT_EQ(walk(row.def->firstPictures, row.def->variants), row.pages[0]);
    }
    for (std::size_t k = 0; k < row.families.size(); ++k) {
        SCOPED_TRACE(k);
        s->picker.refill(static_cast<int>(k), row.families[k]);
        EXPECT_EQ(s->kind, static_cast<int>(k) + 1);
        EXPECT_TRUE(f.game.logged("SubPanel No : " + std::to_string(k)));
        seconds(2);
        EXPECT_EQ(walk(row.families[k].pictures, row.families[k].count), row.pages[k]);
    }
    // Only the lung's and the valve's injection layers name their pages in the log.
    EXPECT_EQ(f.game.logged("whichselection2") && f.game.logged("whichselection1"), row.def->pageLog != nullptr);
}

INSTANTIATE_TEST_SUITE_P(Levels, PickerPages, ::testing::ValuesIn(kPages), rowName<PagesRow>);

// ---- places (a 768 x 200 plate) ----

struct PlacesRow {
    const char* name;
    const VariantPickerDef* def;
    const VariantFamily* family;  // refilled first, as the level's init does
    int z;
    Vec2 plateAt, plateAnchor;
    Vec2 previousAt, nextAt, okAt;
    Vec2 previousAnchor, nextAnchor;
    Vec2 okScale;
    std::uint8_t nextOpacity;
    std::vector<Vec2> slots;
    Vec2 waiting, shownAt, gone;
    int hidden;  // the first item off page 1: where it waits and its scale
    Vec2 hiddenAt;
    float hiddenScale;
};

constexpr Vec2 kMiddle{0.5f, 0.5f};
const std::vector<Vec2> kThreeSlots{{184, 100}, {384, 100}, {584, 100}};
const std::vector<Vec2> kKneeSlots{{100, 45}, {300, 45}, {500, 45}};

// The drag-tool sub-panel: parked at twice the window's width, the tick on the plate's upper edge.
PlacesRow subPanel(const char* name, const VariantPickerDef& def, const VariantFamily& family, Vec2 okScale,
                   Vec2 hiddenAt) {
    return {.name = name, .def = &def, .family = &family, .z = 100, .plateAt = {384, 100}, .plateAnchor = kMiddle,
            .previousAt = {40, 100}, .nextAt = {728, 100}, .okAt = {718, 210}, .previousAnchor = kMiddle,
            .nextAnchor = kMiddle, .okScale = okScale, .nextOpacity = 255, .slots = kThreeSlots,
            .waiting = {1536, 0}, .shownAt = {0, 0}, .gone = {1536, 0}, .hidden = 4, .hiddenAt = hiddenAt,
            .hiddenScale = 1};
}

// The panel-tool layer: slid up from the right, parked far off by OK.
PlacesRow choiceLayer(const char* name, const VariantPickerDef& def, Vec2 hiddenAt) {
    return {.name = name, .def = &def, .family = nullptr, .z = 10, .plateAt = {384, 512}, .plateAnchor = kMiddle,
            .previousAt = {40, 100}, .nextAt = {728, 100}, .okAt = {728, 210}, .previousAnchor = kMiddle,
            .nextAnchor = kMiddle, .okScale = {1, 1}, .nextOpacity = 255, .slots = kThreeSlots,
            .waiting = {768, -430}, .shownAt = {0, -430}, .gone = {1000, 10000}, .hidden = 4, .hiddenAt = hiddenAt,
            .hiddenScale = 1};
}

// The knee's strip: places on the layer, the items off the page at scale 0.
PlacesRow scrollPicker(const char* name, const VariantPickerDef& def, std::uint8_t nextOpacity,
                       std::vector<Vec2> slots, int hidden, Vec2 hiddenAt) {
    return {.name = name, .def = &def, .family = nullptr, .z = 20, .plateAt = {384, 15}, .plateAnchor = {0.5f, 0},
            .previousAt = {67, 108}, .nextAt = {695, 108}, .okAt = {713, 209}, .previousAnchor = {1, 0.5f},
            .nextAnchor = {0, 0.5f}, .okScale = {1, 1}, .nextOpacity = nextOpacity, .slots = std::move(slots),
            .waiting = {1024, 0}, .shownAt = {0, 0}, .gone = {1024, 0}, .hidden = hidden, .hiddenAt = hiddenAt,
            .hiddenScale = 0};
}

const PlacesRow kPlaces[] = {
    subPanel("Baby", kBabySubPanel, kBabyFamilies[0], {1, 1}, {1000, 0}),
    subPanel("Head", kHeadSubPanel, kSubPanelFor3Families[0], {1, 0.8f}, kParked),
    subPanel("Head2", kHead2SubPanel, kSubPanelFor3Families[0], {1, 0.8f}, kParked),
    subPanel("Elbow", kElbowSubPanel, kElbowFamilies[0], {1, 1}, {1000, 0}),
    subPanel("Stomach", kStomachSubPanel, kStomachFamilies[0], {1, 0.8f}, {1000, 0}),
    subPanel("Shoulder", kShoulderSubPanel, kShoulderFamilies[0], {1, 1}, {1000, 0}),
    choiceLayer("HeartInjection", kHeartInjectionLayer, {1184, 100}),
    choiceLayer("HeartCutter", kHeartCutterLayer, {1184, 100}),
    choiceLayer("LungInjection", kLungInjectionLayer, {1000, 0}),
    choiceLayer("LungCutter", kLungCutterLayer, {1000, 0}),
    choiceLayer("ValveInjection", kValveInjectionLayer, {1000, 0}),
    choiceLayer("ValveCutter", kValveCutterLayer, {1000, 0}),
    scrollPicker("KneeInjection", kKneeInjectionPicker, 255, kKneeSlots, 4, kParked),
    scrollPicker("KneeCutter", kKneeCutterPicker, 255, kKneeSlots, 4, kParked),
    scrollPicker("KneePlucker", kKneePluckerPicker, 155, {{100, 50}, {210, 50}, {320, 50}, {430, 50}, {540, 50}}, 6,
                 {100, 50}),
};

void PrintTo(const PlacesRow& row, std::ostream* os) { *os << row.name; }

class PickerPlaces : public PickerTest, public ::testing::WithParamInterface<PlacesRow> {};

TEST_P(PickerPlaces, PlateButtonsSlotsAndWaitingItemsStandWhereTheDefinitionSays) {
    const PlacesRow& row = GetParam();
    build(*row.def);
    if (row.family) s->picker.refill(0, *row.family);

    EXPECT_EQ(s->layer->getParent(), stage);
    EXPECT_EQ(s->layer->getLocalZOrder(), row.z);
    EXPECT_EQ(s->layer->getPosition(), row.waiting);
    EXPECT_EQ(s->plate->getPosition(), row.plateAt);
    EXPECT_EQ(s->plate->getAnchorPoint(), row.plateAnchor);
    EXPECT_EQ(s->previous->getPosition(), row.previousAt);
    EXPECT_EQ(s->next->getPosition(), row.nextAt);
    EXPECT_EQ(s->ok->getPosition(), row.okAt);
    EXPECT_EQ(s->previous->getAnchorPoint(), row.previousAnchor);
    EXPECT_EQ(s->next->getAnchorPoint(), row.nextAnchor);
    EXPECT_EQ((Vec2{s->ok->getScaleX(), s->ok->getScaleY()}), row.okScale);
    EXPECT_EQ(s->previous->getOpacity(), 150);
    EXPECT_EQ(s->next->getOpacity(), row.nextOpacity);
    for (std::size_t i = 0; i < row.slots.size(); ++i) {
        EXPECT_EQ(s->slots[i], row.slots[i]) << "slot " << i;
        EXPECT_EQ(item(static_cast<int>(i) + 1)->getPosition(), row.slots[i]) << "page 1 stands in the slots";
    }
    EXPECT_EQ(item(row.hidden)->getPosition(), row.hiddenAt);
    EXPECT_FLOAT_EQ(item(row.hidden)->getScaleX(), row.hiddenScale);

    s->picker.slideIn();
    seconds(1);
    EXPECT_EQ(s->layer->getPosition(), row.shownAt);
    s->picker.slideOut();
    seconds(1);
    EXPECT_EQ(s->layer->getPosition(), row.gone);
}

INSTANTIATE_TEST_SUITE_P(Levels, PickerPlaces, ::testing::ValuesIn(kPlaces), rowName<PlacesRow>);

// ---- timings ----

struct TimingsRow {
    const char* name;
    const VariantPickerDef* def;
    float inSeconds, inSound;    // the sound's length, 0 for none
    float outSeconds, outSound;  // 0 s: out of sight at once
    float previousAfter;         // when previous answers after a turn forward
    bool othersAtOnce;           // whether items and OK answer right after a turn
    float itemRest;              // how long a pressed item refuses another press
    bool locksItemMenu;          // a turn switches the items' menu off
};

const TimingsRow kTimings[] = {
    {"Baby", &kBabySubPanel, 0.7f, 0.16f, 0.5f, 0.16f, 1.5f, false, 0, false},
    {"Head", &kHeadSubPanel, 0.7f, 0.16f, 0.5f, 0.5f, 1.5f, false, 0, false},
    {"Head2", &kHead2SubPanel, 0.7f, 0.16f, 0.5f, 0.16f, 1.5f, false, 0, false},
    {"Elbow", &kElbowSubPanel, 0.7f, 0.16f, 0.5f, 0.16f, 1.5f, false, 0, false},
    {"Stomach", &kStomachSubPanel, 0.7f, 0.16f, 0.5f, 0.16f, 1.5f, false, 0, false},
    {"Shoulder", &kShoulderSubPanel, 0.7f, 0.16f, 0.5f, 0.16f, 1.5f, false, 0, false},
    {"HeartInjection", &kHeartInjectionLayer, 0.5f, 0, 0, 0, 0, true, 0.4f, false},
    {"HeartCutter", &kHeartCutterLayer, 0.5f, 0, 0, 0, 0, true, 0.4f, false},
    {"LungInjection", &kLungInjectionLayer, 0.5f, 0, 0, 0, 0, true, 0.4f, false},
    {"LungCutter", &kLungCutterLayer, 0.5f, 0, 0, 0, 0, true, 0.4f, false},
    {"ValveInjection", &kValveInjectionLayer, 0.5f, 0, 0, 0, 0, true, 0.4f, false},
    {"ValveCutter", &kValveCutterLayer, 0.5f, 0, 0, 0, 0, true, 0.4f, false},
    {"KneeInjection", &kKneeInjectionPicker, 0.5f, 0, 0.5f, 0, 1.0f, true, 0, true},
    {"KneeCutter", &kKneeCutterPicker, 0.5f, 0, 0.5f, 0, 1.0f, true, 0, true},
};

void PrintTo(const TimingsRow& row, std::ostream* os) { *os << row.name; }

class PickerTimings : public PickerTest, public ::testing::WithParamInterface<TimingsRow> {
protected:
    static constexpr double kFrame = 1.0 / 60;
    // The panel sound's length, 0 when none played since the last look.
    double soundSeconds() {
        double length = 0;
        for (const auto& play : f.game.events("effect.play")) {
            if (play["file"] != "panel Entry & Exit.mp3") continue;
            for (const auto& stop : f.game.events("effect.stop"))
                if (stop["id"] == play["id"])
                    length = (stop["frame"].get<double>() - play["frame"].get<double>()) * kFrame;
        }
        f.game.clearEvents();
        return length;
    }
    // Whether the layer is still on its way after `t` more seconds, then settles.
    void expectSlide(float seconds_, Vec2 to) {
        if (seconds_ > 0) {
            seconds(seconds_ - 2 * kFrame);
            EXPECT_NE(s->layer->getPosition(), to) << "still moving";
            frames(3);
        }
        EXPECT_EQ(s->layer->getPosition(), to);
        seconds(0.5);
    }
};

TEST_P(PickerTimings, SlidesSoundsAndRestsLastWhatTheDefinitionSays) {
    const TimingsRow& row = GetParam();
    build(*row.def);
    f.game.clearEvents();

    s->picker.slideIn();
    expectSlide(row.inSeconds, row.def->in.to);
    EXPECT_NEAR(soundSeconds(), row.inSound, 1.5 * kFrame);

    // An item pressed twice.
    EXPECT_EQ(press(item(1)), Press::Variant);
    EXPECT_EQ(press(item(1)), row.itemRest > 0 ? Press::Ignored : Press::Variant);
    seconds(row.itemRest + 2 * kFrame);
    EXPECT_EQ(press(item(1)), Press::Variant);
    EXPECT_EQ(s->choice, 1);
    seconds(1);

    // A turn forward, then an item of the new page, OK and previous.
    ASSERT_EQ(press(s->next), Press::Page);
    EXPECT_EQ(press(item(4)), row.othersAtOnce ? Press::Variant : Press::Ignored);
    EXPECT_EQ(press(s->ok), row.othersAtOnce ? Press::Ok : Press::Ignored);
    EXPECT_EQ(s->itemMenu && !s->itemMenu->isEnabled(), row.locksItemMenu);
    if (row.previousAfter > 0) {
        seconds(row.previousAfter - 2 * kFrame);
        EXPECT_EQ(press(s->previous), Press::Ignored) << "still resting";
        frames(3);
    }
    EXPECT_EQ(press(s->previous), Press::Page);
    EXPECT_EQ(s->page, 1);
    seconds(2);

    s->picker.slideOut();
    expectSlide(row.outSeconds, row.def->out.to);
    EXPECT_NEAR(soundSeconds(), row.outSound, 1.5 * kFrame);
}

INSTANTIATE_TEST_SUITE_P(Levels, PickerTimings, ::testing::ValuesIn(kTimings), rowName<TimingsRow>);

}  // namespace
