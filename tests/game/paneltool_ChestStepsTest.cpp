// The chest-opening steps the heart, lung and valve levels share, each run on
// a small level with each level's rules, against the timelines and places
// their Parts give: the injection, the pours, the rubs, the marking, the
// incision, the retractor and the pins.
#include <gtest/gtest.h>

#include <vector>

#include "Phase10_InsideHeartSurgery/ValveRules.h"
#include "Phase5_HeartSurgery/HeartRules.h"
#include "Phase8_LungSurgery/LungRules.h"
#include "LevelKit.h"
#include "engine/render/Texture.h"
#include "paneltool_TestSupport.h"

namespace {

using namespace paneltool_test;
using engine::Vec2;

// The tests call the panel_tool functions directly, and all but the short knife-hint test give
// them a level's rules and a Parts struct of freshly made sprites. The rows of a test share one
// small level, tiny, so a row clears tiny.changes, opens the input gate, sets the tool in hand,
// and takes its sprites off again at its end. layerDummy stands for the working tip of the tool:
// placing and scaling it decides what a call meets. The call's result is checked at once through
// currentTool, nextStep and the gate, then the clock is run on to check where things lie and when
// the tray changes.
class ChestStep : public PanelToolTest {
protected:
    // Places are in the zoom layer's coordinates, and a higher z draws over the sprites added with
    // the default 0. The caller takes the sprite off again, or the next row would find it still on
    // the body.
    engine::Sprite* onBody(const char* file, Vec2 at, int z = 0) {
        engine::Sprite* s = engine::Sprite::create(file);
        s->setPosition(at);
        tiny.zoomLayer->addChild(s, z);
        return s;
    }
    // The anchor decides which point of the picture lies at the given place, so it has to match
    // the one the expected homes were measured with. With {1, 1} the place is the top right
    // corner, with {0.5, 0} the middle of the bottom edge.
    engine::Sprite* onTray(const char* file, Vec2 at, Vec2 anchor = {0.5f, 0.5f}) {
        engine::Sprite* s = engine::Sprite::create(file);
        s->setAnchorPoint(anchor);
        s->setPosition(at);
        tiny.panelLayer->addChild(s);
        return s;
    }
    // The midpoint is where the bar grows from and the rate is the axis it grows along. {0.5, 1}
    // with {0, 1} fills from the top down, as the cut does; {0, 0.5} with {1, 0} fills from left
    // to right.
    engine::ProgressTimer* bar(const char* file, Vec2 at, Vec2 midpoint, Vec2 rate) {
        engine::ProgressTimer* b = engine::ProgressTimer::create(engine::Sprite::create(file));
        b->setType(engine::ProgressTimer::Type::Bar);
        b->setMidpoint(midpoint);
        b->setBarChangeRate(rate);
        b->setPosition(at);
        tiny.zoomLayer->addChild(b);
        b->setPercentage(0);
        return b;
    }
    // Seconds until the first tray change, checked in frames.
    double changeAfter(double limit) {
        // Returns 0 at once if the tray has already changed, and about the limit if it never does.
        // Callers add the time they have already run: after 0.55 s, a change at 1.0 s gives 0.45
        // here, while no change gives a sum near 1.55 and the check fails. tiny.changes must be
        // set to 0 before the step starts.
        const double start = engine().seconds();
        while (tiny.changes == 0 && engine().seconds() - start < limit) game.step();
        return engine().seconds() - start;
    }
    // A sprite without a texture gives an empty string, so a comparison with a file name fails
    // instead of reading through null.
    static std::string picture(const engine::Sprite* s) { return s->getTexture() ? s->getTexture()->getName() : ""; }
    static void expectAt(const engine::Node* n, Vec2 at, const char* what) {
        EXPECT_NEAR(n->getPositionX(), at.x, 0.01f) << what;
        EXPECT_NEAR(n->getPositionY(), at.y, 0.01f) << what;
    }
    // Counts what the event log holds, so the log is cleared just before the stretch of time in
    // question.
    int bursts() const { return static_cast<int>(game.events("particle").size()); }
};

// One syringe goes through the whole step in order: a missed drop, a drop on the site that opens
// the choice, the loading with the chosen look, and the tap that injects. Each stage starts from
// what the one before left, so they can't be reordered.
TEST_F(ChestStep, TheInjectionKeepsEachLevelsTimeline) {
    struct Case {
        const char* level;
        const panel_tool::InjectionRules& rules;
        Vec2 home;
        // Seconds, each with its own start: jump runs from the drop until the syringe is out of
        // view, while alarmGoneBy and shadowBy run from the tap.
        float jump, alarmGoneBy, shadowBy;
        // comesFromTheEdge means the syringe is visible at {776, 700} right at the tap instead of
        // still hidden; hidesAfterChange means it is gone a frame after the tray changes.
        bool comesFromTheEdge, hidesAfterChange;
    };
    // Only the heart's syringe takes half a second to leave after the drop, and only it stays
    // hidden at the tap. Only the lung's disappears once the tray has changed.
    const Case cases[] = {{"heart", heart::kInjection, {504, 100}, 0.5f, 0.5f, 1.0f, false, false},
                          {"lung", lung::kInjection, {504, 120}, 0, 0.5f, 1.5f, true, true},
                          {"valve", valve::kInjection, {504, 120}, 0, 0.3f, 1.5f, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        engine::Sprite* site = onBody("InjectionOnBody1.png", {466, 598}, 5);
        site->setAnchorPoint({0, 0});
        site->setVisible(false);
        engine::Sprite* syringe = onTray("InjectionOnBody1.png", c.home, {1, 1});
        engine::Sprite* shadow = onTray("Panrl_Injuction_Shadow.png", {468, 25});
        engine::Sprite* alarm = onTray("Screen_Red.png", {384, 512});
        // The handle is passed by address because the injection both stops the sound and writes 0
        // back. The checks after the tap look for the zero and for exactly one stop event.
        unsigned siren = audio().playEffect("Ambulance Sound.mp3", true);
        const panel_tool::InjectionParts parts{syringe, shadow, site, alarm, &siren, c.home};
        tiny.changes = 0;
        // The injection leaves the input off, so the gate has to be opened again for the next row,
        // or the check that the choice layer answers would fail.
        tiny.gate.on();
        game.clearEvents();

        // The drop: the tip away from the site and the hand misses; on the site it opens the choice.
        int choices = 0;
        tiny.hint->HideHint();
        tiny.layerDummy->setPosition(100, 100);
        EXPECT_FALSE(panel_tool::dropSyringe(tiny.stage, parts, c.rules, [&] { ++choices; }));
        tiny.currentTool = 1;
        // The odd scale is here to be undone: the check for a scale of 1 after the drop would
        // prove nothing if the tip had started at 1.
        tiny.layerDummy->setScale(30, 40);
        // The site's anchor is its lower left corner, so 10 right of and 10 above its position is
        // inside its box. The site is still hidden at this point, and the drop must count all the
        // same.
        tiny.layerDummy->setPosition(site->getPosition() + Vec2{10, 10});
        ASSERT_TRUE(panel_tool::dropSyringe(tiny.stage, parts, c.rules, [&] { ++choices; }));
        EXPECT_EQ(choices, 1);
        EXPECT_EQ(tiny.currentTool, 0);
        EXPECT_FLOAT_EQ(tiny.layerDummy->getScaleX(), 1);
        EXPECT_TRUE(inputOn()) << "the choice layer answers";
        seconds(c.jump + 0.05);
        EXPECT_FALSE(syringe->isVisible());
        EXPECT_GT(syringe->getPositionX(), 5000);
        EXPECT_TRUE(site->isVisible());

        // The choice made: loaded, hidden above the site.
        panel_tool::loadSyringe(tiny.stage, parts, c.rules, 3);
        // The look number passed in shows up in the picture's name, 3 giving
        // InjectionOnBody3_1.png. The loaded place is the same for the three levels although their
        // tray homes differ.
        EXPECT_EQ(tiny.currentTool, 2);
        expectAt(syringe, {576, 834}, "loaded");
        EXPECT_EQ(picture(syringe), "InjectionOnBody3_1.png");

        // The tap (the pick-up took the shadow).
        shadow->setVisible(false);
        game.clearEvents();
        const double tapped = engine().seconds();
        panel_tool::giveInjection(tiny.stage, parts, c.rules, 3);
        EXPECT_EQ(tiny.currentTool, 0);
        EXPECT_EQ(tiny.nextStep, 2);
        EXPECT_FALSE(inputOn());
        EXPECT_EQ(plays("tap button.mp3"), 1);
        EXPECT_EQ(plays("Injection.mp3"), 1);
        EXPECT_EQ(siren, 0u);
        EXPECT_EQ(game.events("effect.stop").size(), 1u) << "the siren";
        EXPECT_EQ(syringe->isVisible(), c.comesFromTheEdge);
        if (c.comesFromTheEdge) { expectAt(syringe, {776, 700}, "at the screen's edge"); }
        seconds(c.alarmGoneBy + 0.02);
        EXPECT_EQ(alarm->getOpacity(), 0);
        // Together with the wait before it this makes 1.02 s from the tap whatever alarmGoneBy is,
        // for instance 0.32 + 0.7 for the valve, so the checks below fall at the same moment in
        // each row.
        seconds(1.0 - c.alarmGoneBy);
        EXPECT_FALSE(site->isVisible()) << "gone by a second";
        EXPECT_TRUE(syringe->isVisible());
        // The clock stands at 1.02 s, so the heart's shadow, due at 1.0, must be back, and those
        // of the lung and the valve, due at 1.5, must still be hidden.
        EXPECT_EQ(shadow->isVisible(), c.shadowBy <= 1.02f);
        seconds(0.5);
        expectAt(syringe, c.home, "home");
        changeAfter(1);
        EXPECT_NEAR(engine().seconds() - tapped, 2.0, 1.0 / 60) << "the tray changes 2 s after the tap";
        // The hiding comes after the tray change and not with it, so one more frame has to run
        // before it can be seen.
        game.step();
        EXPECT_EQ(syringe->isVisible(), !c.hidesAfterChange);
        EXPECT_TRUE(shadow->isVisible());
        EXPECT_FLOAT_EQ(tiny.zoomLayer->getScaleX(), 1);
        for (engine::Node* n : std::vector<engine::Node*>{site, syringe, shadow, alarm}) n->removeFromParent();
    }
}

TEST_F(ChestStep, ThePoursKeepEachLevelsTimeline) {
    struct Case {
        const char* level;
        const panel_tool::PourRules& rules;
        Vec2 capHome;
        int nextStep;
        float size;
        double changeAt;
        // byTip says which node is tested against the stain, the tip or the bottle's own box.
        // raisesHint says whether the hint stands at z 100 after the pour or stays at 1.
        bool byTip, raisesHint;
    };
    // The gels lead to step 14, leave a larger stain and change the tray half a second sooner than
    // the iodine. The lung has both exceptions: its iodine pours by the tip, and its gel leaves
    // the hint low.
    const Case cases[] = {{"heart iodine", heart::kIodinePour, {398, 255}, 3, 0.5f, 3.0, false, true},
                          {"heart gel", heart::kGelPour, {398, 255}, 14, 0.6f, 2.5, false, true},
                          {"lung iodine", lung::kIodinePour, {402, 180}, 3, 0.5f, 3.0, true, true},
                          {"lung gel", lung::kGelPour, {400, 160}, 14, 0.6f, 2.5, false, false},
                          {"valve iodine", valve::kIodinePour, {402, 180}, 3, 0.5f, 3.0, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        engine::Sprite* stain = onBody("P5_ChestLiquid1.png", {382, 519});
        stain->setScale(0.1f);
        stain->setVisible(false);
        engine::Sprite* bottle = onTray("Panel_Red_Bottal.png", {403, 41}, {0.5f, 0});
        engine::Sprite* cap = onTray("Panel_Bottal_Cap.png", {235, 75});
        int started = 0, stopped = 0;
        const panel_tool::PourParts parts{bottle, stain, cap, {403, 41}, c.capHome, [&] { ++started; }, [&] { ++stopped; }};
        tiny.changes = 0;
        tiny.gate.on();
        // An earlier row may have left the hint at z 100. Without lowering it first, the lung
        // gel's expected 1 would fail because of the row before it.
        tiny.stage.lowerHint();
        game.step();
        // Only the pouring part counts: the tip for the lung's iodine, else the bottle's own box.
        engine::Node* pours = c.byTip ? static_cast<engine::Node*>(tiny.layerDummy) : bottle;
        engine::Node* idle = c.byTip ? static_cast<engine::Node*>(bottle) : tiny.layerDummy;
        // First the wrong part lies on the stain and the pouring part is far away, then the two
        // swap. A pour that looked at the wrong node would fail both checks.
        pours->setPosition(700, 900);
        idle->setPosition(stain->getPosition());
        EXPECT_FALSE(panel_tool::pour(tiny.stage, parts, c.rules));
        pours->setPosition(stain->getPosition());
        idle->setPosition(700, 900);
        tiny.currentTool = 3;
        ASSERT_TRUE(panel_tool::pour(tiny.stage, parts, c.rules));
        EXPECT_EQ(tiny.currentTool, 0);
        EXPECT_EQ(tiny.nextStep, c.nextStep);
        EXPECT_FALSE(inputOn());
        EXPECT_EQ(tiny.hint->getLocalZOrder(), c.raisesHint ? 100 : 1);
        seconds(0.55);
        EXPECT_EQ(started, 1);
        EXPECT_FLOAT_EQ(bottle->getPositionX(), 619) << "tilted over the chest";
        // The drip lifts the bottle 62 in 1.5 s and starts half a second in. At 0.55 s it has
        // risen for 0.05 s, 62 / 1.5 * 0.05 = 2.07, and the tolerance allows for just that.
        EXPECT_NEAR(bottle->getPositionY(), 788, 62.0 / 1.5 * 0.05 + 0.01) << "and on its way up the drip";
        EXPECT_FLOAT_EQ(bottle->getRotation(), -90);
        EXPECT_FALSE(stain->isVisible());
        seconds(0.2);
        EXPECT_TRUE(stain->isVisible());
        // The clock is now at 2.05 s, by which time the stopped hook has run once. The stain has
        // its full size by 2.25 s, and the bottle and cap are home by 2.55 s.
        seconds(1.3);
        EXPECT_EQ(stopped, 1);
        seconds(0.2);
        EXPECT_FLOAT_EQ(stain->getScaleX(), c.size);
        seconds(0.3);
        expectAt(bottle, {403, 41}, "home");
        expectAt(cap, c.capHome, "the cap back on");
        EXPECT_FLOAT_EQ(bottle->getRotation(), 0);
        // 2.55 s have been run so far. The iodine rows wait about 0.45 s more; for the gels the
        // change at 2.5 s is already past, changeAfter gives 0, and the 0.05 left over fits in the
        // tolerance.
        EXPECT_NEAR(2.55 + changeAfter(1), c.changeAt, 1.0 / 60 + 0.06);
        for (engine::Node* n : std::vector<engine::Node*>{stain, bottle, cap}) n->removeFromParent();
    }
}

TEST_F(ChestStep, ARubCompletesOnTheFirstTouchingMoveAfterEightyEightRubs) {
    struct Case {
        const char* level;
        const panel_tool::RubRules& rules;
        Vec2 home;
        int nextStep;
        // Seconds from the completing rub to the particle burst: the iodine's comes straight away,
        // the gel's after half a second.
        double burstAfter;
    };
    const Case cases[] = {{"heart iodine", heart::kIodineRub, {350, 70}, 4, 0},
                          {"heart gel", heart::kGelRub, {350, 70}, 15, 0.5},
                          {"lung iodine", lung::kIodineRub, {350, 44}, 4, 0},
                          {"lung gel", lung::kGelRub, {350, 44}, 15, 0.5},
                          {"valve", valve::kIodineRub, {350, 44}, 4, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        engine::Sprite* stain = onBody("P5_ChestLiquid1.png", {382, 519});
        stain->setScale(0.5f);
        engine::Sprite* cotton = onTray("Cotton_scissor.png", {300, 300}, {0.5f, 0});
        engine::Sprite* soak = engine::Sprite::create("RedCottonLiquid.png");
        soak->setOpacity(0);
        // The soak is a child of the cotton, so it moves with it and leaves with it, and the
        // clean-up at the end of the row doesn't list it.
        cotton->addChild(soak);
        engine::Sprite* shadow = onTray("Panel_Cotton_Scissor_Shadow.png", {380, 8});
        shadow->setVisible(false);
        const panel_tool::RubParts parts{cotton, soak, shadow, stain, c.home};
        tiny.changes = 0;
        tiny.gate.on();
        tiny.currentTool = 4;
        tiny.layerDummy->setPosition(100, 900);
        EXPECT_FALSE(panel_tool::rub(tiny.stage, parts, c.rules)) << "a move off the stain";
        EXPECT_EQ(stain->getOpacity(), 255);
        tiny.layerDummy->setPosition(stain->getPosition());
        int rubs = 0;
        // Counts the calls that return false, so 88 means the 89th touching move is the one that
        // completes. The limit of 200 ends the loop if the rub never does, and the count check
        // then fails.
        while (!panel_tool::rub(tiny.stage, parts, c.rules) && rubs < 200) {
            ++rubs;
            game.step();
        }
        EXPECT_EQ(rubs, 88);
        // Read right at the completing move. Half a second later the soak is at 255, so that last
        // jump belongs to the ending and not to a rub.
        EXPECT_EQ(soak->getOpacity(), 252) << "it stops climbing at 249 + 3";
        EXPECT_EQ(tiny.currentTool, 0);
        EXPECT_EQ(tiny.nextStep, c.nextStep);
        EXPECT_FALSE(inputOn());
        // Cleared after the completing call, so even a burst with no delay has to come from the
        // frames that follow and not from the call itself.
        game.clearEvents();
        seconds(c.burstAfter + 0.05);
        EXPECT_EQ(bursts(), 1);
        seconds(0.5 - c.burstAfter);
        EXPECT_EQ(stain->getOpacity(), 0);
        EXPECT_EQ(soak->getOpacity(), 255);
        expectAt(cotton, c.home, "home");
        EXPECT_TRUE(shadow->isVisible());
        EXPECT_NEAR(0.55 + changeAfter(1), 1.0, 1.0 / 60 + 0.06);
        for (engine::Node* n : std::vector<engine::Node*>{stain, cotton, shadow}) n->removeFromParent();
    }
}

// Opacity tells the state of a segment: 0 is not yet drawn. The segments are taken from the bottom
// up, with the top one kept for last, so a marking that insisted on going downward or ended at the
// bottom segment would fail.
TEST_F(ChestStep, TheMarkingTakesTheSixSegmentsInAnyOrder) {
    struct Case {
        const char* level;
        const panel_tool::MarkingRules& rules;
        Vec2 home;
        bool hidesAfterChange, capJumps;
    };
    const Case cases[] = {{"heart", heart::kMarking, {480, 105}, false, false},
                          {"lung", lung::kMarking, {490, 120}, true, true},
                          {"valve", valve::kMarking, {490, 120}, false, true}};
    // The lower ends of the six segments from the top of the chest down, 82 to 85 apart; the
    // anchor {0.5, 0} puts each segment's picture above its y.
    const float ys[] = {743, 659, 574, 492, 407, 323};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        engine::Sprite* lines[6];
        for (int i = 0; i < 6; ++i) {
            lines[i] = onBody("DrawLine2.png", {378, ys[i]});
            lines[i]->setAnchorPoint({0.5f, 0});
            lines[i]->setOpacity(0);
        }
        engine::Sprite* marker = onTray("Panel_Marker.png", {300, 300}, {1, 1});
        engine::Sprite* shadow = onTray("Panel_Marker.png", {480, 95});
        shadow->setVisible(false);
        // The cap starts parked far off to the right and turned by 40. The lung and the valve must
        // bring it to {373, 97} and straighten it; the heart must leave it out there.
        engine::Sprite* cap = onTray("Panel_Marker_Cap.png", {373000, 97});
        cap->setRotation(40);
        // Must be set before the arrows are made: they are tagged from here on in the order of
        // their targets, so the arrow of segment i is found under 500 + i.
        tiny.arrowTag = 500;
        panel_tool::arrowsOnTargets(tiny.stage, lines, 67, panel_tool::lineDrawn);
        const panel_tool::MarkingParts parts{marker, shadow, cap, lines, c.home, {382, 519}};
        tiny.changes = 0;
        tiny.gate.on();
        tiny.currentTool = 5;
        // A small tip meets one segment at a time. At full size a move might reach a neighbour
        // too, and the order and the five pen sounds would no longer be under control.
        tiny.layerDummy->setScale(0.2f);
        game.clearEvents();
        for (int i = 5; i >= 1; --i) {
            tiny.layerDummy->setPosition(lines[i]->getPosition() + Vec2{0, 40});
            EXPECT_FALSE(panel_tool::mark(tiny.stage, parts, c.rules));
            EXPECT_EQ(tiny.zoomLayer->getChildByTag(500 + i), nullptr) << "its arrow goes with it";
            game.step();
        }
        tiny.layerDummy->setPosition(lines[4]->getPosition() + Vec2{0, 40});
        EXPECT_FALSE(panel_tool::mark(tiny.stage, parts, c.rules)) << "a drawn segment again";
        EXPECT_EQ(plays("Marker pen.mp3"), 5);
        tiny.layerDummy->setPosition(lines[0]->getPosition() + Vec2{0, 40});
        ASSERT_TRUE(panel_tool::mark(tiny.stage, parts, c.rules));
        EXPECT_EQ(tiny.nextStep, 5);
        EXPECT_EQ(tiny.currentTool, 0);
        EXPECT_FALSE(inputOn());
        seconds(0.55);
        expectAt(marker, c.home, "home");
        EXPECT_TRUE(shadow->isVisible());
        if (c.capJumps) {
            expectAt(cap, {373, 97}, "the cap back on");
            EXPECT_FLOAT_EQ(cap->getRotation(), 0);
        } else {
            EXPECT_GT(cap->getPositionX(), 5000);
        }
        EXPECT_NEAR(0.55 + changeAfter(1), 1.0, 1.0 / 60 + 0.06);
        game.step();
        EXPECT_EQ(marker->isVisible(), !c.hidesAfterChange);
        for (engine::Sprite* l : lines) l->removeFromParent();
        for (engine::Node* n : std::vector<engine::Node*>{marker, shadow, cap}) n->removeFromParent();
    }
}

// The knife is used twice. Its own box on the marked lines opens the choice of a look; then the
// tip at the cut point makes the strokes. 25 strokes of 4 % fill the line while the point goes
// down 494, or 19.76 a stroke.
TEST_F(ChestStep, TheIncisionTakesTwentyFiveStrokesDownTheChest) {
    struct Case {
        const char* level;
        const panel_tool::IncisionRules& rules;
        Vec2 trayHome;
        Vec2 waitsAt;  // beside the cut point (378, 809) once the choice opens
        // The home is taken before the tenth stroke moves the point: 809 - 9 * 19.76 = 631.16. The
        // heart's knife rests 214 above that, at 845.16, just as it waits at 809 + 214 = 1023.
        Vec2 restsAt;  // a knife let go after ten strokes: its home was taken with the point at y 631.16
        Vec2 trayHintTo;
    };
    const Case cases[] = {{"heart", heart::kIncision, {485, 268}, {498, 1023}, {498, 845.16f}, {389, 730}},
                          {"lung", lung::kIncision, {485, 150}, {498, 819}, {498, 631.16f}, {389, 707}},
                          {"valve", valve::kIncision, {485, 150}, {498, 819}, {498, 631.16f}, {389, 707}}};
    const float ys[] = {743, 659, 574, 492, 407, 323};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        engine::Sprite* lines[6];
        for (int i = 0; i < 6; ++i) {
            lines[i] = onBody("DrawLine2.png", {378, ys[i]});
            lines[i]->setAnchorPoint({0.5f, 0});
            lines[i]->setOpacity(255);
        }
        engine::Sprite* point = onBody("ChestPoint.png", {378, 809});
        point->setScale(0.5f);
        engine::ProgressTimer* line = bar("Chest_Line.png", {378, 562}, {0.5f, 1}, {0, 1});
        engine::ParticleSystem* fountain = level_kit::makeParticles("Blood_Fountain.plist");
        tiny.zoomLayer->addChild(fountain, 500);
        fountain->stopSystem();
        engine::Sprite* knife = onTray("Panel_Cutter_1.png", c.trayHome, {0.85f, 0.95f});
        engine::Sprite* shadow = onTray("Panel_Cutter_1.png", {484, 12});
        bool placed = false;
        Vec2 home = c.trayHome;
        // placed and home go in by address because the cut writes them. placed turns true when the
        // choice opens; home follows the cut, so a knife let go rests beside it, and is the tray
        // again after the last stroke.
        const panel_tool::IncisionParts parts{knife, shadow, point, line, fountain, lines, &placed, &home, c.trayHome};
        int choices = 0;
        auto choose = [&] { ++choices; };
        tiny.changes = 0;
        tiny.gate.on();

        panel_tool::knifePickUpHint(tiny.stage, c.rules, false, false);
        expectAt(tiny.hint->hand, {430, 744}, "the line to meet");
        EXPECT_EQ(tiny.hint->getLocalZOrder(), 1);
        // The knife's own box on the lower segments opens nothing; on two upper ones, a choice each.
        tiny.currentTool = 6;
        knife->setPosition(lines[4]->getPosition() + Vec2{10, 60});
        EXPECT_EQ(panel_tool::cut(tiny.stage, parts, c.rules, choose), panel_tool::Cut::None);
        // The knife's anchor is near its top right corner, so its box hangs down and to the left
        // of this place and reaches segment 2 as well as segment 1. choose runs once for each of
        // them.
        knife->setPosition(lines[1]->getPosition() + Vec2{10, 10});
        EXPECT_EQ(panel_tool::cut(tiny.stage, parts, c.rules, choose), panel_tool::Cut::ChoiceOpened);
        EXPECT_EQ(choices, 2) << "the next segment down meets the knife's box too";
        EXPECT_TRUE(placed);
        EXPECT_EQ(tiny.currentTool, 0);
        EXPECT_TRUE(inputOn());
        EXPECT_EQ(tiny.hint->getLocalZOrder(), 100);
        seconds(0.55);
        expectAt(knife, c.waitsAt, "waits beside the cut point");
        panel_tool::knifePickUpHint(tiny.stage, c.rules, true, false);
        EXPECT_EQ(tiny.hint->getLocalZOrder(), 100) << "no hint once a look is chosen";

        // The strokes: one a frame at the most, 4 % each.
        tiny.currentTool = 6;
        int strokes = 0;
        panel_tool::Cut last = panel_tool::Cut::None;
        for (int frame = 0; frame < 200 && last != panel_tool::Cut::Done; ++frame) {
            // Each stroke moves the point down, so the tip has to be put on it anew in each round.
            tiny.layerDummy->setPosition(point->getPosition());
            last = panel_tool::cut(tiny.stage, parts, c.rules, choose);
            // (The finishing stroke empties the hand: no move reaches the knife after it.)
            if (last != panel_tool::Cut::Done) {
                // Several moves can arrive within one frame; without this limit they would cut
                // faster than one stroke a frame.
                EXPECT_EQ(panel_tool::cut(tiny.stage, parts, c.rules, choose), panel_tool::Cut::None) << "twice in a frame";
            }
            if (last != panel_tool::Cut::None) ++strokes;
            // Let go once, right after the tenth stroke. Asking for a stroke in this very round
            // keeps the release from running again in a round where nothing was cut.
            if (strokes == 10 && last == panel_tool::Cut::Stroke) {
                game.step();
                panel_tool::releaseKnife(tiny.stage, parts, c.rules, false);
                expectAt(tiny.hint->hand, point->getPosition() + Vec2{50, 0}, "the rest of the cut");
                seconds(0.55);
                expectAt(knife, c.restsAt, "let go mid-cut");
                // The wait has already run frames, so the next stroke falls in a new one and no
                // extra step is needed.
                continue;
            }
            game.step();
        }
        EXPECT_EQ(last, panel_tool::Cut::Done);
        EXPECT_EQ(strokes, 25);
        game.step();
        EXPECT_FLOAT_EQ(line->getPercentage(), 100);
        EXPECT_NEAR(point->getPositionY(), 809 - 494, 0.01f);
        EXPECT_EQ(tiny.nextStep, 6);
        EXPECT_EQ(home, c.trayHome);
        EXPECT_FALSE(inputOn());
        seconds(0.55);
        expectAt(knife, c.trayHome, "home");
        EXPECT_EQ(lines[0]->getOpacity(), 0);
        EXPECT_TRUE(shadow->isVisible());
        EXPECT_FLOAT_EQ(shadow->getScaleX(), 1);
        EXPECT_NEAR(0.55 + changeAfter(1), 1.0, 1.0 / 60 + 0.06);

        // Let go in the tray, before any line: the hint from the tray to the line.
        panel_tool::releaseKnife(tiny.stage, parts, c.rules, false);
        expectAt(tiny.hint->hand, Vec2{478, 112}, "from the tray");
        for (engine::Sprite* l : lines) l->removeFromParent();
        for (engine::Node* n : std::vector<engine::Node*>{point, line, fountain, knife, shadow}) n->removeFromParent();
    }
}

// The last argument stands for the open chest. With it the valve's hint points at the heart, while
// for the heart's rules the hand must stay at the far-off place it has when hidden.
TEST_F(ChestStep, TheValvesKnifeShowsTheHeartOnceTheChestIsOpen) {
    panel_tool::knifePickUpHint(tiny.stage, valve::kIncision, true, true);
    EXPECT_EQ(tiny.hint->hand->getPosition(), (Vec2{445, 453}));
    EXPECT_EQ(tiny.hint->getLocalZOrder(), 1);
    tiny.hint->HideHint();
    panel_tool::knifePickUpHint(tiny.stage, heart::kIncision, true, true);
    EXPECT_EQ(tiny.hint->hand->getPosition(), (Vec2{10000, 100000})) << "the heart's knife has no second use";
}

TEST_F(ChestStep, TheRetractorOpensAndClosesTheChestInQuarters) {
    struct Case {
        const char* level;
        const panel_tool::RetractorRules& rules;
        Vec2 setAt, blink, barIn;
        const char* fourthCover;
        int openedStep;
        // When set, the hint hand goes to nextTaps[0], [1] and [2] after the first three taps; the
        // fourth ends the opening and has no next place.
        bool hintMoves;
    };
    const Case cases[] = {{"heart", heart::kRetractor, {457, 428}, {513, 406}, {385, 950}, "Chest_UpperScreen4.png", 7, false},
                          {"lung", lung::kRetractor, {457, 428}, {496, 305}, {377, 950}, "P8chest_hole4.png", 7, true},
                          {"valve", valve::kRetractor, {457, 228}, {513, 406}, {377, 950}, "Chest_UpperScreen4.png", 5, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        engine::Sprite* tool = onTray("P4_connector.png", {300, 300}, {0.5f, 0.1f});
        engine::Sprite* body = onBody("P5_Connecter1.png", {470, 582}, 5);
        body->setVisible(false);
        engine::Sprite* cover = onBody("Chest_UpperScreen0.png", {384, 510});
        engine::Sprite* cut = onBody("Chest_Line.png", {378, 562});
        engine::Sprite* frame = onBody("ProgerssBar_1.png", {384, 1150}, 50);
        engine::ProgressTimer* progress = bar("ProgerssBar_2.png", {377, 1165}, {0, 0.5f}, {1, 0});
        // count is the number of quarters the chest is open. The opening and closing taps share it
        // by address, so the closing can only follow a full opening and brings it back to 0.
        int count = 0, firsts = 0, opened = 0, closed = 0;
        const panel_tool::RetractorParts parts{tool, body, cover, cut, frame, progress, &count};
        const panel_tool::RetractorHooks hooks{.firstOpening = [&] { ++firsts; },
                                               .opened = [&] { ++opened; },
                                               .closed = [&] { ++closed; }};
        tiny.changes = 0;
        tiny.gate.on();
        tiny.currentTool = 7;
        tiny.layerDummy->setPosition(body->getPosition());
        ASSERT_TRUE(panel_tool::setRetractor(tiny.stage, parts, c.rules));
        EXPECT_EQ(tiny.currentTool, panel_tool::kOpeningTaps);
        EXPECT_FALSE(inputOn());
        expectAt(tiny.hint->hand, c.blink, "tap here");
        // The tray's tool has reached the cut by 0.32 s. By 0.55 s the retractor on the body is
        // showing, the bar has come down into view, and the input, off since the drop, is on
        // again.
        seconds(0.32);
        expectAt(tool, c.setAt, "into the cut");
        seconds(0.23);
        EXPECT_TRUE(inputOn());
        EXPECT_TRUE(body->isVisible());
        expectAt(frame, {384, 950}, "the bar's frame in view");
        expectAt(progress, c.barIn, "the bar in view");

        tiny.zoomPoint = {10, 10};
        EXPECT_FALSE(panel_tool::openingTap(tiny.stage, parts, c.rules, hooks)) << "a tap beside it";
        tiny.zoomPoint = body->getPosition();
        for (int n = 1; n <= 4; ++n) {
            ASSERT_TRUE(panel_tool::openingTap(tiny.stage, parts, c.rules, hooks));
            EXPECT_FLOAT_EQ(progress->getPercentage(), 25.0f * n);
            if (c.hintMoves && n < 4) { expectAt(tiny.hint->hand, c.rules.nextTaps[n - 1], "the next tap"); }
        }
        EXPECT_EQ(picture(cover), c.fourthCover);
        // The body's picture number runs one ahead of the taps, 5 after the fourth, while the
        // cover's number equals them.
        EXPECT_EQ(picture(body), c.rules.bodyLook == std::string("P8_Connecter%d.png") ? "P8_Connecter5.png" : "P5_Connecter5.png");
        EXPECT_FALSE(cut->isVisible());
        EXPECT_EQ(firsts, 1);
        EXPECT_EQ(opened, 1);
        EXPECT_EQ(tiny.nextStep, c.openedStep);
        EXPECT_EQ(tiny.changes, 1) << "the tray changes at the fourth tap";
        EXPECT_FALSE(panel_tool::openingTap(tiny.stage, parts, c.rules, hooks)) << "no fifth tap";

        tiny.currentTool = panel_tool::kClosingTaps;
        tiny.changes = 0;
        for (int n = 1; n <= 4; ++n) {
            ASSERT_TRUE(panel_tool::closingTap(tiny.stage, parts, c.rules, hooks));
            // The bar fills again while the chest closes. After the first closing tap three
            // quarters are left, 100 - 25 * 3 = 25, and after the fourth none, giving 100.
            EXPECT_FLOAT_EQ(progress->getPercentage(), 25.0f * n) << "100 - 25 x the count left";
        }
        EXPECT_EQ(count, 0);
        EXPECT_EQ(closed, 1);
        EXPECT_TRUE(cut->isVisible());
        EXPECT_EQ(tiny.currentTool, 0);
        EXPECT_EQ(tiny.nextStep, 12);
        EXPECT_FALSE(panel_tool::closingTap(tiny.stage, parts, c.rules, hooks));
        EXPECT_NEAR(changeAfter(3), 1.5, 2.0 / 60) << "the retractor leaves, then the tray changes";
        for (engine::Node* n : std::vector<engine::Node*>{tool, body, cover, cut, frame, progress}) n->removeFromParent();
    }
}

TEST_F(ChestStep, PinsAreSetOneByOneAndTheLastEndsTheStep) {
    struct Case {
        const char* level;
        const panel_tool::PinRules& rules;
        int pins;
        const char* sound;
        int nextStep;
        // Whether the input is still on right after the last pin. The heart and valve staplers
        // leave it on; the lung's stapler and the valve's needle turn it off.
        bool gateOpen;
        Vec2 home;
    };
    const Case cases[] = {{"heart stapler", heart::kStapling, 8, "Stapler Use.mp3", 13, true, {241, 138}},
                          {"lung stapler", lung::kStapling, 8, "Stapler Use.mp3", 13, false, {241, 130}},
                          {"valve stapler", valve::kStapling, 8, "Stapler Use.mp3", 13, true, {241, 120}},
                          {"valve needle", valve::kStitching, 11, "stitches.mp3", 11, false, {384, 10}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        std::vector<engine::Sprite*> pins;
        for (int i = 0; i < c.pins; ++i) {
            pins.push_back(onBody("Pin.png", {384.0f, 743.0f - 50 * i}));
            pins.back()->setVisible(false);
        }
        engine::Sprite* tool = onTray("Stepler_Close.png", {300, 300}, {0, 0.9f});
        tiny.arrowTag = 500;
        panel_tool::arrowsOnTargets(tiny.stage, pins, -35, panel_tool::pinSet);
        const panel_tool::PinParts parts{tool, nullptr, pins, c.home, {378, 562}};
        tiny.changes = 0;
        tiny.gate.on();
        tiny.currentTool = 11;
        game.clearEvents();
        // One move over the first two: both set, one reaction and one sound.
        tiny.layerDummy->setScale(1, 3.5f);
        // The first two pins are at y 743 and 693, so 718 is halfway between them, and the tip
        // stretched to 3.5 reaches both. The third, at 643, is 75 away and must stay out of reach.
        tiny.layerDummy->setPosition(384, 718);
        EXPECT_FALSE(panel_tool::setPins(tiny.stage, parts, c.rules));
        EXPECT_TRUE(pins[0]->isVisible() && pins[1]->isVisible());
        EXPECT_EQ(plays(c.sound), 1);
        EXPECT_EQ(tiny.zoomLayer->getChildByTag(500), nullptr);
        EXPECT_EQ(tiny.zoomLayer->getChildByTag(501), nullptr);
        // Rules without a pinZ leave the pin at the z of 0 it was added with.
        EXPECT_EQ(pins[0]->getLocalZOrder(), c.rules.pinZ.value_or(0));
        if (c.rules.reaction == panel_tool::PinRules::Reaction::Wiggle) { EXPECT_FLOAT_EQ(tool->getRotation(), 0); }
        game.step();
        // The wiggle is set going by the call but only turns the tool when a frame runs, hence 0
        // before the step and more than 0 after it.
        if (c.rules.reaction == panel_tool::PinRules::Reaction::Wiggle) { EXPECT_GT(tool->getRotation(), 0); }
        tiny.layerDummy->setScale(1);
        // Stops one short of the last pin, because that one ends the step and is checked by
        // itself. The tip is back at its normal size, so each move sets a single pin.
        for (int i = 2; i < c.pins - 1; ++i) {
            tiny.layerDummy->setPosition(pins[i]->getPosition());
            EXPECT_FALSE(panel_tool::setPins(tiny.stage, parts, c.rules));
            seconds(0.25);
        }
        tiny.layerDummy->setPosition(pins[c.pins - 1]->getPosition());
        ASSERT_TRUE(panel_tool::setPins(tiny.stage, parts, c.rules));
        EXPECT_EQ(tiny.nextStep, c.nextStep);
        EXPECT_EQ(tiny.currentTool, 0);
        EXPECT_EQ(inputOn(), c.gateOpen);
        seconds(0.55);
        expectAt(tool, c.home, "home");
        EXPECT_NEAR(0.55 + changeAfter(1), 1.0, 1.0 / 60 + 0.06);
        for (engine::Sprite* p : pins) p->removeFromParent();
        tool->removeFromParent();
    }
}

}  // namespace
