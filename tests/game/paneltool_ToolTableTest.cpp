// Every tool row of the three panel-tool levels, driven through the shared
// tool table on a small level: where the tray builds, parks and offers its
// sprites, what the pick-up does (pulse, shadow, tip, hint, zoom, cap,
// arrows), where the drag puts the tool and its tip, and how the release
// sends it home and reopens the gate. Then each level's step table against
// its tool rows.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "Phase10_InsideHeartSurgery/ValveRules.h"
#include "Phase5_HeartSurgery/HeartRules.h"
#include "Phase8_LungSurgery/LungRules.h"
#include "PanelTool/GuideArrows.h"
#include "engine/actions/Actions.h"
#include "paneltool_TestSupport.h"

namespace {

using namespace paneltool_test;
using panel_tool::Hint;
using panel_tool::PickHint;
using panel_tool::ToolRules;
using Table = panel_tool::ToolTable<TinyLevel>;

// Flattens the heart, lung and valve tables into one list of test parameters. Each entry holds a
// pointer into its level's kTools rather than a copy of the row, so those tables must outlive the
// tests that read them.
std::vector<LevelRow> everyRow() {
    std::vector<LevelRow> rows;
    for (const ToolRules& r : heart::kTools) rows.push_back({"heart", &r});
    for (const ToolRules& r : lung::kTools) rows.push_back({"lung", &r});
    for (const ToolRules& r : valve::kTools) rows.push_back({"valve", &r});
    return rows;
}

// Works on its own copy of the full list and drops the rows marked Pick::Never, because the
// pick-up test expects pickUp to succeed in the end and such a row would fail there.
std::vector<LevelRow> pickedRows() {
    std::vector<LevelRow> rows = everyRow();
    std::erase_if(rows, [](const LevelRow& r) { return r.rules->pick == panel_tool::Pick::Never; });
    return rows;
}

// The level has to be part of the name: tool 1 exists in all three tables, and googletest wants
// names unique within a suite and made of letters, digits and underscores. The heart's row 203
// becomes "heart_203".
std::string nameOf(const testing::TestParamInfo<LevelRow>& info) {
    return std::string(info.param.level) + "_" + std::to_string(info.param.rules->number);
}

// Compares each axis with a tolerance of 0.01, since positions reached through actions and offsets
// are floats. It uses EXPECT, not ASSERT, so a miss is reported with its label and the rest of the
// row is still checked.
void expectAt(const engine::Node* node, engine::Vec2 at, const char* what) {
    EXPECT_NEAR(node->getPositionX(), at.x, 0.01f) << what;
    EXPECT_NEAR(node->getPositionY(), at.y, 0.01f) << what;
}

// Runs a test for one tool row at a time, on a table that holds just that row, so a failure points
// at the row in the test's name and no other tool can answer a touch.
class ToolRow : public PanelToolTest, public testing::WithParamInterface<LevelRow> {
protected:
    void SetUp() override {
        PanelToolTest::SetUp();
        // The fixture is constructed with an empty binding, which is filled in place here. The
        // base SetUp has to come first because it makes the layers, and build has to come last
        // because it creates the sprites through the bound members.
        binding = bindingFor(rules());
        table.build(tiny);
    }
    const ToolRules& rules() const { return *GetParam().rules; }

    panel_tool::ToolBinding<TinyLevel> binding;
    // Both spans have length one and view the row and the member above, so the binding must stay
    // where it is while the table is in use. GetParam() may be called here because googletest sets
    // the parameter before it constructs the fixture.
    Table table{std::span(GetParam().rules, 1), std::span(&binding, 1)};
};

TEST_P(ToolRow, TheTrayBuildsItOutOfReachAndOffersItAtItsPlaces) {
    const ToolRules& r = rules();
    const panel_tool::Tray& tray = r.tray;
    ASSERT_NE(tiny.tool, nullptr);
    // A row may name its own starting place; without one the tool is built where parkOf puts it,
    // worked out from its offer and its park rule.
    expectAt(tiny.tool, tray.start.value_or(panel_tool::parkOf(tray.offer, tray.park)), "built");
    // The limit is 76800, a hundred times 768. The lung's bottle, for example, parks at x 403000
    // and its cap at 398000. Rows that are not picked up by touch are exempt, so they may be built
    // within reach.
    if (r.pick != panel_tool::Pick::Never) {
        EXPECT_GT(tiny.tool->getPositionX(), 768 * 100) << "no touch reaches a parked tool";
        if (tiny.shadow) { EXPECT_GT(tiny.shadow->getPositionX(), 768 * 100); }
        if (tiny.cap) { EXPECT_GT(tiny.cap->getPositionX(), 768 * 100); }
    }
    EXPECT_EQ(tiny.tool->getParent(), r.look.onLevel ? static_cast<engine::Node*>(tiny.layer) : tiny.panelLayer);
    // A dark value of 0 means the row asks for no opacity of its own, so it can't be used to
    // request a fully transparent sprite.
    if (r.look.dark != 0) { EXPECT_EQ(tiny.tool->getOpacity(), r.look.dark); }
    if (tiny.shadow && r.shadow.dark != 0) { EXPECT_EQ(tiny.shadow->getOpacity(), r.shadow.dark); }

    table.offer(tiny, r.number);
    expectAt(tiny.tool, tray.offer, "offered");
    if (tiny.shadow) expectAt(tiny.shadow, tray.shadowOffer, "shadow offered");
    // A cap without a capOffer isn't brought in with its tool: it is expected to stay at its
    // parking place while the tool is offered.
    if (tiny.cap) expectAt(tiny.cap, tray.capOffer.value_or(panel_tool::capParkOf(tray)), "cap");
    if (tiny.partner) expectAt(tiny.partner, tray.offer, "partner offered");
    // Takes no tool number, so it parks what the table holds. The tool goes to parkOf's place even
    // if the row has its own start, which counts only when the tray is built.
    table.park(tiny);
    expectAt(tiny.tool, panel_tool::parkOf(tray.offer, tray.park), "parked again");
}

// Carried parts that a tap mode hands over are not picked up.
class PickedRow : public ToolRow {};

// The refusals come first and the success last, because a successful pick-up fills the hand, hides
// the shadow and may add arrows, after which the refusals would no longer test what they claim.
TEST_P(PickedRow, ThePickUpAnswersAsItsRowSays) {
    const ToolRules& r = rules();
    const panel_tool::PickUp& up = r.up;
    table.offer(tiny, r.number);
    game.step();
    const engine::Rect box = tiny.tool->getBoundingBox();
    const engine::Vec2 finger{box.getMidX(), box.getMidY()};
    // Any number other than 0 counts as a full hand, so 3 serves for each row, even for tool 3
    // itself.
    tiny.currentTool = 3;
    tiny.touchAt(finger);
    EXPECT_FALSE(table.pickUp(tiny, r.pick)) << "a tool already in hand";
    tiny.currentTool = 0;
    // Gives a Chain row the pick kind with value 1 and any other row the kind with value 0, so the
    // kind passed in should differ from the row's own. The finger is still on the tool, which
    // leaves the kind as the reason for refusal.
    const int otherPick = r.pick == panel_tool::Pick::Chain ? 1 : 0;
    EXPECT_FALSE(table.pickUp(tiny, static_cast<panel_tool::Pick>(otherPick))) << "tried in the other part of the chain";
    tiny.touchAt({5, 1000});
    EXPECT_FALSE(table.pickUp(tiny, r.pick)) << "a touch beside it";
    tiny.touchAt(finger);
    // Saved before the pick-up so that the arrows it draws can be counted afterwards by how far
    // the tag has moved.
    const int arrows = tiny.arrowTag;
    ASSERT_TRUE(table.pickUp(tiny, r.pick));
    EXPECT_EQ(tiny.currentTool, r.number);
    EXPECT_EQ(plays("tap button.mp3"), 1);
    if (tiny.shadow) { EXPECT_FALSE(tiny.shadow->isVisible()); }
    if (up.toFinger) expectAt(tiny.tool, r.drag.held.of(tiny.stage.points()), "under the finger at once");
    if (up.trayZ) { EXPECT_EQ(tiny.tool->getLocalZOrder(), *up.trayZ); }
    // kKeep tells the pick-up to leave the tip's scale alone. The tip sprite starts unscaled in
    // the fixture, so the expected value is then 1.
    EXPECT_FLOAT_EQ(tiny.layerDummy->getScaleX(), up.tipX == panel_tool::kKeep ? 1 : up.tipX);
    EXPECT_FLOAT_EQ(tiny.layerDummy->getScaleY(), up.tipY == panel_tool::kKeep ? 1 : up.tipY);
    // The fixture puts the tray at 8 and the hint at 100. Lowered to 1, the hint is drawn beneath
    // the tray but still above the body layer at 0.
    EXPECT_EQ(tiny.hint->getLocalZOrder(), up.hint.lowered ? 1 : 100);
    if (up.hint.kind == PickHint::Kind::Blink) expectAt(tiny.hint->hand, up.hint.at, "the blink");
    if (up.hint.kind == PickHint::Kind::Hide) expectAt(tiny.hint->hand, {10000, 100000}, "the hand hidden");
    // Each arrow moves the tag on by one, so the difference is 0, 1 or 2 depending on how many
    // arrows the row asks for.
    EXPECT_EQ(tiny.arrowTag - arrows, (up.arrowFirst ? 1 : 0) + (up.arrow ? 1 : 0));
    // arrowTag is the next free tag, so the newest arrow sits one below it. The lookup runs for
    // each row, but its result is used only when the row draws an arrow; otherwise it may be null.
    if (engine::Node* arrow = tiny.zoomLayer->getChildByTag(tiny.arrowTag - 1); up.arrowFirst || up.arrow) {
        ASSERT_NE(arrow, nullptr);
        expectAt(arrow, up.arrowFirst.value_or(up.arrow.value_or(engine::Vec2{})), "the downward arrow");
        EXPECT_FLOAT_EQ(arrow->getRotation(), -90);
    }
    // Waits for the pulse, the zoom and the cap's flight to finish, since the checks below look at
    // where they end and not at the way there.
    seconds(0.55);
    EXPECT_FLOAT_EQ(tiny.tool->getScaleX(), up.pulses ? up.rest : r.look.scale) << "the pulse ends at its rest size";
    if (up.zoom.on) {
        EXPECT_FLOAT_EQ(tiny.zoomLayer->getScaleX(), up.zoom.scale);
        EXPECT_EQ(tiny.zoomLayer->getAnchorPoint(), up.zoom.anchor);
        EXPECT_FLOAT_EQ(tiny.zoomLayer->getPositionX(), up.zoom.dx);
    } else {
        EXPECT_FLOAT_EQ(tiny.zoomLayer->getScaleX(), 1);
    }
    if (tiny.cap && up.cap.jumps) expectAt(tiny.cap, up.cap.to, "the cap flown off");
    // The ring belongs on the place to be rubbed, not on the tool: the fixture's stain lies at
    // (382, 519), so that is where it is expected.
    if (up.hint.kind == PickHint::Kind::Round) expectAt(tiny.hint->rubRing, tiny.target->getPosition(), "the rub ring");
}

TEST_P(ToolRow, TheDragPutsToolAndTipWhereItsRowSaysThenTestsTheStep) {
    const ToolRules& r = rules();
    const panel_tool::Drag& drag = r.drag;
    // Puts the tool in hand directly instead of picking it up, so the drag is also tested for rows
    // that a touch can't pick, and without a pick-up's zoom or tip scale.
    tiny.currentTool = r.number;
    tiny.touchPoint = {300, 600};
    tiny.panelPoint = {301, 601};  // the three spaces told apart
    tiny.zoomPoint = {250, 500};
    ASSERT_TRUE(table.drag(tiny));
    engine::Vec2 held = drag.held.of(tiny.stage.points());
    // heldMaxY is a ceiling, not an offset: with a limit of 340 a held height of 600 becomes 340,
    // while 200 stays 200. The tip below is worked out from the finger and not from this limited
    // place.
    if (drag.heldMaxY) held.y = std::min(held.y, *drag.heldMaxY);
    expectAt(tiny.tool, held, "held");
    if (tiny.partner) expectAt(tiny.partner, held, "partner held");
    engine::Vec2 tip = drag.tip.of(tiny.stage.points());
    // Moves the tip by half the tool's unscaled size. For a picture of 100 by 60 that is 50 to the
    // left and 30 down.
    if (drag.tipLessHalfHeld)
        tip -= engine::Vec2{tiny.tool->getContentSize().width / 2, tiny.tool->getContentSize().height / 2};
    expectAt(tiny.layerDummy, tip, "tip");
    if (drag.tipScale != panel_tool::kKeep) { EXPECT_FLOAT_EQ(tiny.layerDummy->getScaleX(), drag.tipScale); }
    // One drag must run the step's test exactly once, after which an empty hand must leave the
    // count at 1. A second call per move would advance rubbing or filling steps too fast.
    EXPECT_EQ(tiny.tests, 1);
    tiny.currentTool = 0;
    EXPECT_FALSE(table.drag(tiny)) << "an empty hand drags nothing";
    EXPECT_EQ(tiny.tests, 1);
}

TEST_P(ToolRow, TheReleaseSendsItHomeAndTheGateOpensWhenItIsThere) {
    const ToolRules& r = rules();
    const panel_tool::Release& back = r.back;
    table.offer(tiny, r.number);
    tiny.currentTool = r.number;
    tiny.touchAt({300, 600});
    // Picks by number, past the touch test and the pick kind, so rows marked Never can be released
    // as well. The drag then moves the tool away, or its arrival home would prove nothing.
    table.pickUpTool(tiny, r.number);
    table.drag(tiny);
    // Two arrows on the body and one on the tray, the tool's own made last, as
    // a pick-up or a lift leaves them.
    using panel_tool::Arrows;
    // A release that removes the newest arrow goes by the last tag used, so the arrow it should
    // remove has to be made last: the tray's for NewestInTray, otherwise one on the body.
    const bool trayArrowLast = back.arrows == Arrows::NewestInTray;
    if (!trayArrowLast) panel_tool::setAero({397, 55}, 1.0f, -90, tiny.panelLayer, tiny.arrowTag);
    panel_tool::setAero({100, 100}, 0.8f, 67, tiny.zoomLayer, tiny.arrowTag);
    panel_tool::setAero({100, 200}, 0.8f, 67, tiny.zoomLayer, tiny.arrowTag);
    if (trayArrowLast) panel_tool::setAero({397, 55}, 1.0f, -90, tiny.panelLayer, tiny.arrowTag);
    // These counts include sprites and anything the pick-up added, so only the difference after
    // the release has a meaning.
    const int bodyArrows = static_cast<int>(tiny.zoomLayer->getChildrenCount());
    const int trayArrows = static_cast<int>(tiny.panelLayer->getChildrenCount());
    game.step();
    tiny.gate.off();  // the common tail of the level's release
    ASSERT_TRUE(table.release(tiny));
    // A modeAfter other than 0 is handed over at once as the new current tool. With 0 the tool's
    // own number is still set at this moment, while it flies home.
    EXPECT_EQ(tiny.currentTool, back.modeAfter != 0 ? back.modeAfter : r.number);
    const int bodyGone = back.arrows == Arrows::All ? 2 : back.arrows == Arrows::Newest ? 1 : 0;
    EXPECT_EQ(static_cast<int>(tiny.zoomLayer->getChildrenCount()), bodyArrows - bodyGone);
    EXPECT_EQ(static_cast<int>(tiny.panelLayer->getChildrenCount()), trayArrows - (trayArrowLast ? 1 : 0));
    // The overlay draws the hand 50 units to the right of a drag's points, so a hint from (450,
    // 112) shows it at (500, 112).
    if (back.hint.kind == Hint::Kind::Drag)
        expectAt(tiny.hint->hand, back.hint.from + engine::Vec2{50, 0}, "the drag hint again");
    if (back.hint.kind == Hint::Kind::Hide) expectAt(tiny.hint->hand, {10000, 100000}, "no hint");
    if (back.hidesRingFirst) expectAt(tiny.hint->rubRing, {10000, 100000}, "the rub ring hidden");
    if (back.raisesHint) { EXPECT_EQ(tiny.hint->getLocalZOrder(), 100); }
    if (back.tipX != panel_tool::kKeep) { EXPECT_FLOAT_EQ(tiny.layerDummy->getScaleX(), back.tipX); }
    // A frame after the release the gate must still be shut, so that no touch can catch the tool
    // in flight. It is expected to open again only once the tool has arrived.
    game.step();
    EXPECT_FALSE(inputOn());
    seconds(0.55);
    EXPECT_TRUE(inputOn()) << "open again once home";
    // Home is the offer place unless the row names another. The valve's tool 8 is offered at (384,
    // 56) but goes home to (358, 77).
    expectAt(tiny.tool, back.home.value_or(r.tray.offer), "home");
    EXPECT_FLOAT_EQ(tiny.tool->getScaleX(), back.scale);
    EXPECT_EQ(tiny.tool->isVisible(), !back.hidesAtHome && !r.look.hidden);
    if (tiny.partner) expectAt(tiny.partner, back.home.value_or(r.tray.offer), "partner home");
    if (tiny.shadow) { EXPECT_TRUE(tiny.shadow->isVisible()); }
    if (tiny.cap && back.capHeight > 0) {
        // Reads capOffer without a fallback, so a row with a capHeight above 0 must also set
        // capOffer; reading an empty optional is undefined.
        expectAt(tiny.cap, *r.tray.capOffer, "the cap back on");
        EXPECT_EQ(tiny.cap->getLocalZOrder(), 1);
    }
    if (back.unturns) { EXPECT_FLOAT_EQ(tiny.tool->getRotation(), 0); }
    if (back.zoom.on) {
        EXPECT_FLOAT_EQ(tiny.zoomLayer->getScaleX(), 1);
        EXPECT_EQ(tiny.zoomLayer->getAnchorPoint(), back.zoom.anchor);
        if (back.zoom.moveBack) { EXPECT_FLOAT_EQ(tiny.zoomLayer->getPositionX(), 0); }
    }
    // The fixture hides this sprite and bindingFor binds it only for rows with a modeAfter, so
    // being visible here shows that the release itself brought it back.
    if (back.modeAfter != 0) { EXPECT_TRUE(tiny.reveal->isVisible()) << "the emptied place shows again"; }
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, ToolRow, testing::ValuesIn(everyRow()), nameOf);
// PickedRow inherits ToolRow's fixture but not its tests, so both suites need their own
// parameters, and a row that can be picked appears in each.
INSTANTIATE_TEST_SUITE_P(EveryLevel, PickedRow, testing::ValuesIn(pickedRows()), nameOf);

// A level's steps offer tools its table has, each at most once in the
// order the player meets them, and say their voice-over and hint.
struct LevelSteps {
    const char* level;
    std::span<const ToolRules> tools;
    std::span<const panel_tool::StepRules> steps;
    // A number may come twice and need not rise: the valve's list runs 6, 5, 7 and puts 16 before
    // 11.
    std::vector<int> met;  // the step numbers in the order the player meets them
};

class StepTable : public PanelToolTest, public testing::WithParamInterface<LevelSteps> {};

TEST_P(StepTable, EachStepOffersItsToolsAtTheirPlacesWithItsVoiceAndHint) {
    const LevelSteps& level = GetParam();
    std::set<int> offered;
    for (int number : level.met) {
        SCOPED_TRACE(number);
        const auto step = std::find_if(level.steps.begin(), level.steps.end(),
                                       [&](const panel_tool::StepRules& s) { return s.number == number; });
        ASSERT_NE(step, level.steps.end());
        // Cleared for each step so that the voice-over count below covers this step alone,
        // including when a step is met a second time.
        game.clearEvents();
        for (int tool : step->offers) {
            // 0 marks an empty slot in a step's offers, not a tool.
            if (tool == 0) continue;
            const auto row = std::find_if(level.tools.begin(), level.tools.end(),
                                          [&](const ToolRules& r) { return r.number == tool; });
            ASSERT_NE(row, level.tools.end()) << "an offered tool has a row";
            offered.insert(tool);
            TinyLevel& t = tiny;
            const panel_tool::ToolBinding<TinyLevel> b = bindingFor(*row);
            const Table table{std::span(&*row, 1), std::span(&b, 1)};
            table.build(t);
            // Runs the sequencer as a tray change would, without extras, on a table that knows
            // only this one tool. The level's full step list is passed, and the number selects the
            // step.
            ASSERT_TRUE(panel_tool::replaceTool<TinyLevel>(t, table, level.steps, {}, number));
            expectAt(t.tool, row->tray.offer, "offered");
            if (t.shadow) expectAt(t.shadow, row->tray.shadowOffer, "its shadow");
            // The same TinyLevel serves each tool in turn, so its sprites must leave the tray
            // before the next build makes new ones.
            t.tool->removeFromParent();
            if (t.shadow) t.shadow->removeFromParent();
            if (t.cap) t.cap->removeFromParent();
            if (t.partner) t.partner->removeFromParent();
            // The next row binds only the sprites it has. Without this reset, a row that lacks a
            // shadow would still see the last row's pointer and have a removed sprite checked
            // against its own places.
            t.shadow = t.cap = t.partner = nullptr;
        }
        // A step that offers nothing skips the loop's work, so it is run here with an empty table;
        // its voice-over and hint are still due.
        if (step->offers[0] == 0) {
            const Table none{std::span<const ToolRules>{}, std::span<const panel_tool::ToolBinding<TinyLevel>>{}};
            ASSERT_TRUE(panel_tool::replaceTool<TinyLevel>(tiny, none, level.steps, {}, number));
        }
        // A null voiceOver means the step is silent. It is tested first so that plays isn't asked
        // about a null name.
        EXPECT_EQ(step->voiceOver ? plays(step->voiceOver) : 0, step->voiceOver ? 1 : 0);
        if (step->hint.kind == Hint::Kind::Drag) expectAt(tiny.hint->hand, step->hint.from + engine::Vec2{50, 0}, "drag hint");
        if (step->hint.kind == Hint::Kind::Blink) expectAt(tiny.hint->hand, step->hint.from, "blink");
    }
    // Every tool of the chain but the syringe, which init lays out, comes with a step.
    for (const ToolRules& r : level.tools)
        if (r.pick != panel_tool::Pick::Never && r.number != 1) { EXPECT_TRUE(offered.count(r.number)) << r.number; }
}

// The test walks only the numbers typed here, so a step added to a level's table goes untested
// until its number joins the list.
INSTANTIATE_TEST_SUITE_P(
    EveryLevel, StepTable,
    testing::Values(LevelSteps{"heart", heart::kTools, heart::kSteps, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
                    LevelSteps{"lung", lung::kTools, lung::kSteps, {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}},
                    LevelSteps{"valve", valve::kTools, valve::kSteps, {2, 3, 4, 5, 6, 5, 7, 9, 10, 14, 15, 16, 11, 12, 13}}),
    [](const testing::TestParamInfo<LevelSteps>& param) { return std::string(param.param.level); });

// The places each level's Parts give its tools, typed out again here: where
// the tray offers a tool and a release sends it, which touch point its
// pick-up tests, and where the tool and its tip go for a finger at (300, 600)
// on the level, (301, 601) on the tray and (250, 500) on the body.
TEST_F(PanelToolTest, EachLevelsToolsGoWhereItsPartsPutThem) {
    using panel_tool::Space;
    struct Case {
        const char* level;
        std::span<const ToolRules> tools;
        int number;
        Space pickAt;
        engine::Vec2 offer, home;
        float homeScale;
        engine::Vec2 held, tip;
    };
    // Each held x is 300, the level's finger, even where the pick-up tests the tray's point. Tips
    // differ: the heart's tool 12 has its tip at (250, 500), the body's finger unshifted, while
    // tool 3's is at (300, 600), the level's.
    const Case cases[] = {
        {"heart", heart::kTools, 1, Space::Level, {504, 100}, {504, 100}, 1, {300, 600}, {220, 410}},
        {"heart", heart::kTools, 3, Space::Panel, {403, 41}, {403, 41}, 1, {300, 600}, {300, 600}},
        {"heart", heart::kTools, 4, Space::Panel, {350, 70}, {350, 70}, 1, {300, 600}, {265, 800}},
        {"heart", heart::kTools, 5, Space::Level, {480, 105}, {480, 105}, 1, {300, 600}, {-30, 550}},
        {"heart", heart::kTools, 6, Space::Panel, {485, 268}, {485, 268}, 1, {300, 600}, {140, 300}},
        {"heart", heart::kTools, 7, Space::Panel, {381, 44}, {381, 44}, 1, {300, 600}, {250, 700}},
        {"heart", heart::kTools, 8, Space::Panel, {384, 46}, {384, 46}, 1, {300, 600}, {200, 730}},
        {"heart", heart::kTools, 203, Space::Panel, {403, 619}, {403, 619}, 1, {300, 600}, {250, 500}},
        {"heart", heart::kTools, 9, Space::Panel, {390, -241}, {403, -241}, 0.5f, {300, 100}, {250, 500}},
        {"heart", heart::kTools, 10, Space::Panel, {464, 59}, {464, 59}, 1, {300, 340}, {250, 500}},
        {"heart", heart::kTools, 11, Space::Level, {241, 138}, {241, 138}, 1, {300, 600}, {400, 400}},
        {"heart", heart::kTools, 12, Space::Panel, {403, 41}, {403, 41}, 1, {300, 600}, {250, 500}},
        {"heart", heart::kTools, 13, Space::Panel, {350, 70}, {350, 70}, 1, {300, 600}, {215, 580}},
        {"lung", lung::kTools, 1, Space::Level, {504, 120}, {504, 120}, 1, {300, 600}, {220, 410}},
        {"lung", lung::kTools, 3, Space::Panel, {403, 41}, {403, 41}, 1, {300, 600}, {250, 550}},
        {"lung", lung::kTools, 4, Space::Panel, {350, 44}, {350, 44}, 1, {300, 600}, {215, 680}},
        {"lung", lung::kTools, 5, Space::Level, {490, 120}, {490, 120}, 1, {300, 600}, {-75, 420}},
        {"lung", lung::kTools, 6, Space::Level, {485, 150}, {485, 150}, 1, {300, 690}, {150, 590}},
        {"lung", lung::kTools, 7, Space::Level, {381, 44}, {381, 44}, 1, {300, 600}, {250, 700}},
        {"lung", lung::kTools, 8, Space::Level, {384, 0}, {384, 0}, 1, {300, 600}, {250, 730}},
        {"lung", lung::kTools, 203, Space::Panel, {479, 580}, {479, 580}, 1, {300, 600}, {250, 500}},
        {"lung", lung::kTools, 9, Space::Panel, {390, 41}, {403, 41}, 0.5f, {300, 600}, {250, 500}},
        {"lung", lung::kTools, 10, Space::Level, {300, 100}, {300, 100}, 1, {300, 600}, {250, 500}},
        {"lung", lung::kTools, 11, Space::Level, {241, 130}, {241, 130}, 1, {300, 600}, {440, 370}},
        {"lung", lung::kTools, 12, Space::Panel, {403, 41}, {403, 41}, 1, {300, 600}, {250, 500}},
        {"lung", lung::kTools, 13, Space::Panel, {350, 44}, {350, 44}, 1, {300, 600}, {225, 680}},
        {"valve", valve::kTools, 1, Space::Level, {504, 120}, {504, 120}, 1, {300, 600}, {220, 410}},
        {"valve", valve::kTools, 3, Space::Panel, {403, 41}, {403, 41}, 1, {300, 600}, {250, 500}},
        {"valve", valve::kTools, 4, Space::Panel, {350, 44}, {350, 44}, 1, {300, 600}, {250, 670}},
        {"valve", valve::kTools, 5, Space::Level, {490, 120}, {490, 120}, 1, {300, 600}, {-75, 420}},
        {"valve", valve::kTools, 6, Space::Level, {485, 150}, {485, 150}, 1, {300, 690}, {200, 690}},
        {"valve", valve::kTools, 7, Space::Level, {381, 44}, {381, 44}, 1, {300, 600}, {250, 700}},
        {"valve", valve::kTools, 8, Space::Level, {384, 56}, {358, 77}, 1, {300, 600}, {250, 700}},
        {"valve", valve::kTools, 9, Space::Panel, {397, 51}, {397, 51}, 1, {300, 600}, {310, 710}},
        {"valve", valve::kTools, 10, Space::Panel, {384, 48}, {384, 48}, 1, {300, 600}, {315, 650}},
        {"valve", valve::kTools, 11, Space::Level, {241, 120}, {241, 120}, 1, {300, 600}, {440, 370}},
        {"valve", valve::kTools, 17, Space::Level, {384, 10}, {384, 10}, 1, {300, 600}, {365, 500}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + std::to_string(c.number));
        const auto row = std::find_if(c.tools.begin(), c.tools.end(), [&](const ToolRules& r) { return r.number == c.number; });
        ASSERT_NE(row, c.tools.end());
        EXPECT_EQ(row->pickAt, c.pickAt);
        TinyLevel fresh;  // a row's sprites of its own
        // The copy must come before the four assignments, which it would otherwise overwrite. The
        // layers, hint, gate, arrow tag and tip sprite stay shared with the fixture; the current
        // tool and the three finger points become this row's own.
        fresh.stage = tiny.stage;
        fresh.stage.currentTool = &fresh.currentTool;
        fresh.stage.touchPoint = &fresh.touchPoint;
        fresh.stage.panelPoint = &fresh.panelPoint;
        fresh.stage.zoomPoint = &fresh.zoomPoint;
        const panel_tool::ToolBinding<TinyLevel> b = bindingFor(*row);
        const Table table{std::span(&*row, 1), std::span(&b, 1)};
        table.build(fresh);
        table.offer(fresh, c.number);
        expectAt(fresh.tool, c.offer, "offered");
        EXPECT_EQ(table.home(c.number), c.home);
        fresh.currentTool = c.number;
        fresh.touchPoint = {300, 600};
        fresh.panelPoint = {301, 601};
        fresh.zoomPoint = {250, 500};
        // No pick-up has set a size here, so the tool starts from 1. A home scale of 0.5, as for
        // tool 9 of the heart and the lung, must then come from the release.
        fresh.tool->setScale(1);
        table.drag(fresh);
        expectAt(fresh.tool, c.held, "held");
        // Read from the fixture and not from fresh, whose own tip pointer is null: the copied
        // stage still points at the fixture's sprite.
        expectAt(tiny.layerDummy, c.tip, "its tip");
        table.release(fresh);
        seconds(0.55);
        expectAt(fresh.tool, c.home, "home");
        EXPECT_FLOAT_EQ(fresh.tool->getScaleX(), c.homeScale);
        // The layers are shared between cases, so each row's sprites are taken out again. Those
        // the row doesn't have are still null.
        for (engine::Sprite* s : {fresh.tool, fresh.shadow, fresh.cap, fresh.partner})
            if (s) s->removeFromParent();
    }
}

TEST_F(PanelToolTest, AToolStillFlyingHomeFromItsStepIsNotPickedAgain) {
    // The index is the place in the table, not the tool number: the entry at 10 is tool 11. The
    // assertion after it stops the test if the rows are reordered.
    const ToolRules& stapler = heart::kTools[10];
    ASSERT_EQ(stapler.number, 11);
    ASSERT_TRUE(stapler.refusedWhileBusy);
    const panel_tool::ToolBinding<TinyLevel> b = bindingFor(stapler);
    const Table table{std::span(&stapler, 1), std::span(&b, 1)};
    table.build(tiny);
    table.offer(tiny, 11);
    game.step();
    // A point a little to the right of and below the tool's position, used for both attempts, so
    // that only the running action can explain the different answers.
    tiny.touchAt(tiny.tool->getPosition() + engine::Vec2{20, -20});
    // Any running action makes the tool busy. This one waits half a second and then shows a sprite
    // that is already visible, so it changes nothing else, and it has ended when the second
    // attempt comes after 0.6 seconds.
    tiny.tool->runAction(panel_tool::afterDelay(0.5f, engine::Show::create()));
    EXPECT_FALSE(table.pickUp(tiny, panel_tool::Pick::Chain));
    seconds(0.6);
    EXPECT_TRUE(table.pickUp(tiny, panel_tool::Pick::Chain));
}

}  // namespace
