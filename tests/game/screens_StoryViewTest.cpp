// The story screen: its timeline, the three ways it closes (once), and where
// it leads when there is no level to start.
#include <cstdio>

#include "OrbaMultiLanguageString.h"
#include "StoryLine.h"
#include "StoryView.h"
#include "engine/core/Log.h"
#include "engine/nodes/Label.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "screens_Levels.h"
#include "screens_TestSupport.h"

namespace {

using screens_test::isBuilt;

// Unlike isBuilt, this has no range check: the level must be 1 to 10.
const char* levelClass(int level) { return screens_test::kLevelClasses[level - 1].className; }

class Story : public screens_test::ScreenTest {
protected:
    // The dictionary is loaded before a story opens, since both the story's lines and storyLine()
    // take their texts from it.
    void SetUp() override {
        ScreenTest::SetUp();
        loadMultiLanguageDictionary();
    }
    // levelScenes is static, so a factory replaced by one test would otherwise stay in place for
    // the tests that follow in the same process.
    void TearDown() override {
        for (int i = 0; i < StoryView::kLevels; ++i) StoryView::levelScenes[i] = saved[i];
    }
    // Opens the story of the level; times below count from the frame it went on stage.
    StoryView* open(int level) {
        // Set before the scene is created, because the story picks its picture, lines and level
        // from it.
        whichLevel = level;
        story = startLayer<StoryView>(StoryView::scene());
        shown = engine().seconds();
        return story;
    }
    void stepTo(double sinceShown) { game.stepUntil(shown + sinceShown); }
    std::string storyLine(int n) const {
        char key[32];
        std::snprintf(key, sizeof key, "Story_%d_%d", story->storyLevel, n);
        return OrbaMultiLanguageString(key);
    }

    StoryView* story = nullptr;
    double shown = 0;
    // Copied when the fixture is constructed, before a test body can replace a factory. The list
    // needs one entry per level: if kLevels grew, the entries left out would be empty and TearDown
    // would write them back.
    StoryView::LevelFactory saved[StoryView::kLevels] = {
        StoryView::levelScenes[0], StoryView::levelScenes[1], StoryView::levelScenes[2], StoryView::levelScenes[3],
        StoryView::levelScenes[4], StoryView::levelScenes[5], StoryView::levelScenes[6], StoryView::levelScenes[7],
        StoryView::levelScenes[8], StoryView::levelScenes[9]};
};

class StoryOfLevel : public Story, public ::testing::WithParamInterface<int> {};

TEST_P(StoryOfLevel, ClosesByItselfAfterTheThirdLineAndStartsItsLevel) {
    const int level = GetParam();
    open(level);
    // A lead of 0.5 s, three equal line times and 0.3 s at the end. For level 9, with 1.55 s a
    // line, that is 0.5 + 4.65 + 0.3 = 5.45 s. The checks sit 0.03 s, just under two frames at 60
    // per second, on either side.
    const double closesAt = 0.5 + 3 * StoryView::lineTime(level) + 0.3;
    stepTo(closesAt - 0.03);
    EXPECT_EQ(running(), "StoryView");
    EXPECT_TRUE(isStory);
    stepTo(closesAt + 0.03);
    EXPECT_EQ(running(), levelClass(level));
    EXPECT_FALSE(isStory);
    EXPECT_EQ(game.logged(std::string(levelClass(level)) + " is not built yet"), !isBuilt(level));
    EXPECT_TRUE(game.logged("ABC : REplace"));
    EXPECT_TRUE(game.logged("Story No : " + std::to_string(level)));
    EXPECT_EQ(plays("sndStory_" + std::to_string(level) + ".mp3"), 1);
}

// The end of Range is exclusive, so this runs levels 1 to 10.
INSTANTIATE_TEST_SUITE_P(Levels, StoryOfLevel, ::testing::Range(1, 11));

TEST_F(Story, LevelNineAndTenCloseAtTheirOwnTimes) {
    EXPECT_NEAR(0.5 + 3 * StoryView::lineTime(9) + 0.3, 5.45, 1e-5);
    // This figure leaves out the 0.5 s lead; with it, level 10 closes at 7.92 s.
    EXPECT_NEAR(3 * StoryView::lineTime(10) + 0.3, 7.42, 1e-5);
    EXPECT_EQ(StoryView::lineTime(0), 0.0f);
    EXPECT_EQ(StoryView::lineTime(11), 0.0f);
}

TEST_F(Story, BuildsItsPopupHiddenAndItsLinesFromTheDictionary) {
    open(3);
    EXPECT_EQ(hostCalls("mainScreenFalse"), 1);
    EXPECT_FLOAT_EQ(story->storyImage->getScale(), 0.0f);
    EXPECT_FLOAT_EQ(story->closeButton->getScale(), 0.0f);
    EXPECT_EQ(story->storyImage->getNormalImage()->getTexture()->getName(), "imgStory_3.png");
    for (int n = 1; n <= 3; ++n) {
        ASSERT_NE(story->storyLines[n - 1], nullptr);
        EXPECT_EQ(story->storyLines[n - 1]->getString(), storyLine(n));
        EXPECT_FALSE(storyLine(n).empty());
        // All three lines wait at the same place, so opacity alone keeps them from showing on top
        // of each other.
        EXPECT_EQ(story->storyLines[n - 1]->getOpacity(), 0);
        EXPECT_EQ(story->storyLines[n - 1]->getPosition(), engine::Vec2(384, 90));
    }
    // The array has a fourth slot, which stays null in this three-line story.
    EXPECT_EQ(story->storyLines[3], nullptr);
}

TEST_F(Story, TheLinesShowOneAfterAnotherWhileTheyRise) {
    open(1);
    const float d = StoryView::lineTime(1);
    stepTo(0.52);
    EXPECT_TRUE(isStory);
    EXPECT_FLOAT_EQ(story->storyLines[0]->getPositionY(), 60);
    stepTo(1.08);
    EXPECT_EQ(story->storyLines[0]->getOpacity(), 0);
    stepTo(1.25);
    EXPECT_EQ(story->storyLines[0]->getOpacity(), 255);
    EXPECT_EQ(story->storyLines[1]->getOpacity(), 0);
    // Line 2 shows d later; by the time it is in, line 1 has risen to 120 and faded out.
    stepTo(1.1 + d + 0.25);
    EXPECT_EQ(story->storyLines[1]->getOpacity(), 255);
    EXPECT_NEAR(story->storyLines[0]->getPositionY(), 120, 0.01);
    EXPECT_EQ(story->storyLines[0]->getOpacity(), 0);
}

// What a line draws this frame, in world space.
engine::DrawList drawnBy(engine::Label* line) {
    engine::DrawList list;
    // Passing the parent's transform puts the vertices in world space, where they can be compared
    // with worldBox(). The line must therefore already have a parent.
    line->visit(list, line->getParent()->getNodeToWorldTransform());
    return list;
}

// The rectangle is given in the parent's own space, as bounding boxes and line windows are.
engine::Rect worldBox(const engine::Node* parent, const engine::Rect& r) {
    return parent->getNodeToWorldTransform().apply(r);
}

// Every line, every frame of the story: drawn inside the panel's frame only,
// and whole while it shows (the lines fit the frame: none loses a word).
TEST_P(StoryOfLevel, ItsLinesDrawOnlyInsideThePanelAndWholeWhileTheyShow) {
    open(GetParam());
    // Measured once and used for every frame, whereas each line's window is read again after each
    // step.
    const engine::Rect panel = worldBox(story, story->storyPanel->getBoundingBox());
    const double closesAt = 0.5 + 3 * StoryView::lineTime(GetParam()) + 0.3;
    bool seen[3] = {};
    // The loop reads the story's nodes after stepping, so it must end before the level replaces
    // the scene. The last step starts more than 0.02 s before the close and takes about 0.017 s,
    // so it still lands ahead of it.
    while (engine().seconds() < shown + closesAt - 0.02) {
        game.step();
        for (int i = 0; i < 3; ++i) {
            auto* line = dynamic_cast<StoryLine*>(story->storyLines[i]);
            ASSERT_NE(line, nullptr);
            // These guards keep the test from passing on nothing: a line that draws no vertices
            // would satisfy the loop below. The window must also be set before it is dereferenced.
            ASSERT_TRUE(line->hasFont());
            ASSERT_TRUE(line->getWindow());
            const engine::Rect window = worldBox(story, *line->getWindow());
            const engine::DrawList list = drawnBy(line);
            for (const engine::DrawVertex& v : list.vertices()) {
                ASSERT_TRUE(window.containsPoint(v.position)) << "line " << i << " at " << v.position.x << ","
                                                              << v.position.y << ", t " << engine().seconds();
                ASSERT_TRUE(panel.containsPoint(v.position));
            }
            if (line->getOpacity() == 255) {
                seen[i] = true;
                // Each glyph is a quad of two triangles, six vertices. A glyph wholly outside the
                // window adds none, so the count drops when a letter is lost; a glyph that is only
                // trimmed still counts six.
                EXPECT_EQ(list.vertices().size(), 6 * line->getGlyphs().size()) << "line " << i << " is cut";
            }
        }
    }
    // Without this, a line that never reached full opacity would skip the completeness check
    // unnoticed.
    EXPECT_TRUE(seen[0] && seen[1] && seen[2]);
}

TEST_F(Story, ALineIsCutAtItsWindowsEdgesPictureAndAll) {
    open(3);
    engine::Node* parent = story;
    StoryLine* line = StoryLine::create("HI", "font.fnt");
    ASSERT_TRUE(line && line->hasFont());
    parent->addChild(line);
    line->setPosition(200, 300);
    // With a scale other than 1, a window wrongly applied in the line's own space would cut at
    // different places than one in the parent's space.
    line->setScale(0.5f);
    const engine::Rect whole = line->getBoundingBox();
    // Drawn before a window is set, so it serves as the reference for the comparison at the end.
    // Two letters give 12 vertices.
    const engine::DrawList uncut = drawnBy(line);
    ASSERT_EQ(uncut.vertices().size(), 12u);

    struct Case {
        const char* what;
        engine::Rect window;  // in the parent's space
        std::size_t vertices;
    };
    const float midY = whole.getMidY();
    // A trimmed quad shrinks but keeps its six vertices, so cutting the top half still gives 12. A
    // window reaching 30% across the text ends within the H, which leaves 6 and drops the I. An
    // empty window hides everything; it does not mean "no window".
    const Case cases[] = {
        {"all inside", {0, 0, 768, 1024}, 12},
        {"top half cut", {0, 0, 768, midY}, 12},
        {"wholly below", {0, 0, 768, whole.getMinY() - 1}, 0},
        {"part of the first letter", {0, 0, whole.getMinX() + whole.size.width * 0.3f, 1024}, 6},
        {"no room", {300, 300, 0, 0}, 0},
    };
    for (const Case& c : cases) {
        line->setWindow(c.window);
        const engine::DrawList list = drawnBy(line);
        ASSERT_EQ(list.vertices().size(), c.vertices) << c.what;
        const engine::Rect window = worldBox(parent, c.window);
        for (const engine::DrawVertex& v : list.vertices()) {
            EXPECT_GE(v.position.x, window.getMinX() - 1e-3f) << c.what;
            EXPECT_LE(v.position.x, window.getMaxX() + 1e-3f) << c.what;
            EXPECT_GE(v.position.y, window.getMinY() - 1e-3f) << c.what;
            EXPECT_LE(v.position.y, window.getMaxY() + 1e-3f) << c.what;
        }
    }

    // Cut through the middle, the picture is cut in the same share: the kept
    // bottom half of a glyph shows the bottom half of its picture.
    line->setWindow({0, 0, 768, midY});
    const engine::DrawList half = drawnBy(line);
    for (std::size_t q = 0; q < 2; ++q) {
        // Quad q starts at vertex q * 6 in both lists, which works because no glyph is dropped by
        // this cut.
        const engine::DrawVertex* a = &uncut.vertices()[q * 6];
        const engine::DrawVertex* b = &half.vertices()[q * 6];
        // Corners 0 (bottom left) and 2 (top right) of each quad.
        EXPECT_FLOAT_EQ(b[0].position.y, a[0].position.y);
        EXPECT_FLOAT_EQ(b[0].uv.y, a[0].uv.y);
        EXPECT_FLOAT_EQ(b[2].uv.x, a[2].uv.x);
        // The share of the glyph's height that is left must equal the share of its texture span. A
        // quad 40 high cut to 20 keeps 0.5, so a span of 0.2 must become 0.1; an unchanged span
        // would squash the whole letter into the lower half.
        const float kept = (b[2].position.y - b[0].position.y) / (a[2].position.y - a[0].position.y);
        EXPECT_NEAR((b[0].uv.y - b[2].uv.y) / (a[0].uv.y - a[2].uv.y), kept, 1e-4);
        EXPECT_LE(b[2].position.y, worldBox(parent, {0, 0, 768, midY}).getMaxY() + 1e-3f);
    }
}

TEST_F(Story, TheVoiceOverStartsAtOneSecondAndClosingCutsIt) {
    open(2);
    stepTo(0.98);
    EXPECT_EQ(plays("sndStory_2.mp3"), 0);
    stepTo(1.02);
    ASSERT_EQ(plays("sndStory_2.mp3"), 1);
    // Read before the tap, because the story has given way to the level by the time the stop
    // events are searched.
    const unsigned id = story->storySoundId;
    EXPECT_NE(id, 0u);
    tap(story->closeButton);
    game.stepSeconds(0.25);
    bool stopped = false;
    // Other effects may be stopped too, so only a stop carrying the voice-over's id counts.
    for (const auto& e : game.events("effect.stop"))
        if (e["id"] == id) stopped = true;
    EXPECT_TRUE(stopped);
    EXPECT_EQ(running(), "Phase2");
}

TEST_F(Story, TheCloseButtonAnswersWhileItGrowsAndOnlyOnce) {
    open(6);
    stepTo(0.6);
    ASSERT_GT(story->closeButton->getScale(), 0.0f);
    ASSERT_LT(story->closeButton->getScale(), 1.0f);
    tap(story->closeButton);
    // An accepted tap leaves the opacity one below full. The second tap comes in the same pulse
    // and must not add another click.
    EXPECT_EQ(story->closeButton->getOpacity(), 254);
    tap(story->closeButton);
    EXPECT_EQ(plays("Other button.mp3"), 1);
    // The level follows the 0.2 s pulse, without a transition.
    game.stepSeconds(0.12);
    EXPECT_EQ(running(), "StoryView");
    // 0.12 s is inside the 0.2 s pulse; 0.22 s in total is past it.
    game.stepSeconds(0.1);
    EXPECT_EQ(running(), "Phase6_WoodInjuryView");
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 0);
}

TEST_F(Story, AnAutomaticCloseDuringThePulseStartsTheLevelOnce) {
    open(9);
    // The pulse would end at 5.33 + 0.2 = 5.53 s, so both ways of closing fall due within 0.1 s of
    // each other and only one may start the level.
    stepTo(5.33);
    tap(story->closeButton);  // its pulse ends after the automatic close at 5.45 s
    stepTo(6.0);
    EXPECT_EQ(sceneEvents("Phase9_HeadSurgery2"), 1);
    // One level built: its entry voice-over once.
    EXPECT_EQ(plays("LET'S PERFORM A HEAD SURGERY.mp3"), 1);
}

TEST_F(Story, TheBackKeyIsLiveAfterASecondAndStartsTheLevelAtOnce) {
    open(4);
    stepTo(0.9);
    back();
    // A scene change shows on the next frame, so without this step an early key press that was
    // wrongly accepted could go unnoticed.
    game.step();
    EXPECT_EQ(running(), "StoryView");
    EXPECT_EQ(game.count("effect.stopAll"), 0u);

    stepTo(1.2);
    back();
    EXPECT_EQ(game.count("effect.stopAll"), 1u);
    // The flag clears within the key press itself, while the level takes the stage only on the
    // following step.
    EXPECT_FALSE(isStory);
    // A second press before the scene changes does nothing more.
    back();
    EXPECT_EQ(game.count("effect.stopAll"), 1u);
    game.step();
    EXPECT_EQ(running(), "Phase4_ElbowSurgeryView");
}

TEST_F(Story, TouchesOffTheCloseButtonChangeNothingAndAreLogged) {
    open(5);
    stepTo(2.0);
    // This tap lands on the centre of the picture, (384, 512), away from the close button.
    tap(story->storyImage);
    tapAt({10, 10});
    EXPECT_TRUE(game.logged("ccp(384.00*POSX,512.00*POSY)"));
    EXPECT_TRUE(game.logged("ccp(10.00*POSX,10.00*POSY)"));
    EXPECT_EQ(plays("Other button.mp3"), 0);
    EXPECT_EQ(running(), "StoryView");
    EXPECT_TRUE(isStory);
}

TEST_F(Story, TheLevelIsBuiltAfterTheStoryFlagIsCleared) {
    // Static, so the lambda can write it without a capture. It starts true, so the test also fails
    // if the factory is never called.
    static bool storyFlagSeen = true;
    // Borrows level 2's factory to return a real scene; slot 0 now holds this lambda, so calling
    // that slot here would recurse.
    StoryView::levelScenes[0] = [] {
        storyFlagSeen = isStory;
        return StoryView::levelScenes[1]();
    };
    open(1);
    stepTo(1.2);
    back();
    EXPECT_FALSE(storyFlagSeen);
}

TEST_F(Story, ALevelThatCannotBeBuiltLeadsBackToTheLevelScreen) {
    // Slot 3 is level 4. The return type is spelled out because a bare nullptr would be deduced as
    // std::nullptr_t.
    StoryView::levelScenes[3] = []() -> engine::Scene* { return nullptr; };
    open(4);
    stepTo(1.2);
    back();
    EXPECT_TRUE(game.logged("Level 4 could not be built"));
    game.step();
    EXPECT_EQ(running(), "TransitionRoundFade");
    EXPECT_EQ(incoming(), "Level_Screen");
}

class StoryOfNoLevel : public Story, public ::testing::WithParamInterface<int> {};

TEST_P(StoryOfNoLevel, LeadsBackToTheLevelScreen) {
    open(GetParam());
    // With no lines to show, the story leaves when the 0.5 s lead is over.
    stepTo(0.45);
    EXPECT_EQ(running(), "StoryView");
    stepTo(0.55);
    EXPECT_TRUE(game.logged("No level " + std::to_string(GetParam()) + " to start"));
    EXPECT_EQ(running(), "TransitionRoundFade");
    EXPECT_EQ(incoming(), "Level_Screen");
    EXPECT_FALSE(isStory);
    // Runs well past the transition's start to show that no second one follows.
    stepTo(3.0);
    EXPECT_EQ(sceneEvents("TransitionRoundFade"), 1);
}

// 0 and 11 lie just outside either end of the valid range and -3 is further below it; level - 1
// would be no valid index for any of them.
INSTANTIATE_TEST_SUITE_P(OutOfRange, StoryOfNoLevel, ::testing::Values(0, 11, -3));

}  // namespace
