// Menus take a touch only when it begins on a live item, swallow it, and fire
// on a release over the item that is still selected.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/EventListener.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "nodes_TestSupport.h"

using namespace engine;
using nodes_test::Stage;

namespace {

// One touch event in window coordinates. A gesture is a list of these from Began to Ended or
// Cancelled, and play sends them in list order.
struct TouchStep {
    TouchPhase phase;
    float x, y;
};

// A menu at (0, 0) over the whole window with two items, and a listener below
// it (a positive fixed priority hears after the scene graph) that sees what
// the menu lets through.
class MenuStage : public Stage {
public:
    // The pictures are written before the items that name them are created, because the items take
    // their size from them: 100 x 50 gives the hit boxes noted below. Tag 1 is the left item and
    // tag 2 the right, which is how the tests tell who fired.
    MenuStage() {
        writeSolidPicture("button.png", 100, 50);
        writeSolidPicture("button pressed.png", 100, 50, {0, 0, 255, 255});
        writeSolidPicture("big.png", 200, 200);
        left = MenuItemImage::create("button.png", "button pressed.png", [this](Ref* s) { fired.push_back(s); });
        right = MenuItemImage::create("button.png", "button pressed.png", [this](Ref* s) { fired.push_back(s); });
        left->setTag(1);
        right->setTag(2);
        left->setPosition(200, 300);   // box 150..250 x 275..325
        right->setPosition(500, 300);  // box 450..550 x 275..325
        menu = Menu::createWithArray({left, right});
        // Unplaced, a menu stands at the window centre. At (0, 0) the item positions are also
        // window positions, so touches can be read straight against the boxes.
        menu->setPosition(0, 0);
        scene()->addChild(menu);

        auto* below = TouchListener::create();
        // Returning false declines the touch, so this listener counts beginnings and takes no part
        // in the rest of a gesture. belowHeard goes up by one for each Began the menu lets
        // through.
        below->onTouchBegan = [this](Touch*, Event*) {
            ++belowHeard;
            return false;
        };
        engine().eventDispatcher().addEventListenerWithFixedPriority(below, 1);
    }

    void play(const std::vector<TouchStep>& steps) {
        for (const auto& s : steps) touch(s.phase, s.x, s.y);
    }
    // The cast holds because the stored senders are the two menu items. Tags are read here and not
    // at the time of firing, so the items must still be alive.
    std::vector<int> firedTags() const {
        std::vector<int> tags;
        for (Ref* s : fired) tags.push_back(static_cast<Node*>(s)->getTag());
        return tags;
    }

    MenuItemImage* left = nullptr;
    MenuItemImage* right = nullptr;
    Menu* menu = nullptr;
    std::vector<Ref*> fired;
    int belowHeard = 0;
};

// Whether a touch is swallowed depends on where it began, not on whether anything fired:
// MoveOffCancels is swallowed with an empty fired list.
struct GestureCase {
    const char* name;
    std::vector<TouchStep> steps;
    std::vector<int> fired;
    bool swallowed;
};

class MenuGestures : public ::testing::TestWithParam<GestureCase> {};

constexpr auto B = TouchPhase::Began;
constexpr auto M = TouchPhase::Moved;
constexpr auto E = TouchPhase::Ended;
constexpr auto C = TouchPhase::Cancelled;

}  // namespace

// Each gesture has a single Began, so belowHeard can only be 0 or 1. However the gesture ends,
// neither item may be left selected.
TEST_P(MenuGestures, FireOnlyOnReleaseOverTheSelectedItem) {
    MenuStage s;
    const GestureCase& c = GetParam();
    s.play(c.steps);
    EXPECT_EQ(s.firedTags(), c.fired);
    EXPECT_EQ(s.belowHeard, c.swallowed ? 0 : 1) << "a taken touch is hidden from the listeners below";
    EXPECT_FALSE(s.left->isSelected());
    EXPECT_FALSE(s.right->isSelected());
}

// The left box is 150..250 x 275..325, so (250, 325) is its corner and shows that edges count as
// inside. ReleasedOffAfterLastMoveOn goes to (600, 600) with no Moved there, so the release point
// itself has to be tested and not just the last selection. BeganOffEveryItem starts at x 350,
// between the boxes, and sliding onto an item later does not win the touch back.
INSTANTIATE_TEST_SUITE_P(
    Gestures, MenuGestures,
    ::testing::Values(
        GestureCase{"TapOnItem", {{B, 200, 300}, {E, 200, 300}}, {1}, true},
        GestureCase{"TapOnTheBoxEdge", {{B, 250, 325}, {E, 250, 325}}, {1}, true},
        GestureCase{"SmallSlideWithinTheItem", {{B, 180, 290}, {M, 190, 300}, {E, 220, 310}}, {1}, true},
        GestureCase{"MoveOffCancels", {{B, 200, 300}, {M, 300, 300}, {E, 300, 300}}, {}, true},
        GestureCase{"MoveOffAndBackFires", {{B, 200, 300}, {M, 300, 300}, {M, 210, 300}, {E, 210, 300}}, {1}, true},
        GestureCase{"ReleasedOffAfterLastMoveOn", {{B, 200, 300}, {M, 210, 300}, {E, 600, 600}}, {}, true},
        GestureCase{"SlideOntoTheOtherItemFiresIt", {{B, 200, 300}, {M, 500, 300}, {E, 500, 300}}, {2}, true},
        GestureCase{"BeganOffEveryItem", {{B, 350, 300}, {M, 200, 300}, {E, 200, 300}}, {}, false},
        GestureCase{"CancelledFiresNothing", {{B, 200, 300}, {C, 200, 300}}, {}, true}),
    [](const ::testing::TestParamInfo<GestureCase>& p) { return std::string(p.param.name); });

TEST(Menu, SelectedPictureShowsWhileHeldAndReplacedPicturesTakeOver) {
    MenuStage s;
    s.touch(B, 200, 300);
    EXPECT_TRUE(s.left->isSelected());
    EXPECT_TRUE(s.left->getSelectedImage()->isVisible());
    EXPECT_FALSE(s.left->getNormalImage()->isVisible());
    s.touch(M, 400, 400);
    EXPECT_FALSE(s.left->isSelected());
    EXPECT_TRUE(s.left->getNormalImage()->isVisible());
    // Released off the item, so this first gesture fires nothing and the single tag expected at
    // the end belongs to the second one.
    s.touch(E, 400, 400);

    // A new selected picture, given as a sprite, is the one shown while held.
    Sprite* pressed = Sprite::create("big.png");
    s.left->setSelectedImage(pressed);
    EXPECT_EQ(pressed->getParent(), s.left);
    s.touch(B, 200, 300);
    EXPECT_TRUE(pressed->isVisible());
    EXPECT_FALSE(s.left->getNormalImage()->isVisible());
    s.touch(E, 200, 300);
    EXPECT_FALSE(pressed->isVisible());
    EXPECT_EQ(s.firedTags(), (std::vector<int>{1}));
}

// With the item centred on (200, 300), the 100 x 50 box ends at y 325, while a 200 x 200 box
// reaches from 200 to 400 and takes in y 380. The same tap must miss before the replacement and
// hit after it, through either overload.
TEST(Menu, ReplacedNormalPictureChangesTheHitBox) {
    struct Case {
        const char* how;
        void (*replace)(MenuItemImage*);
    };
    const Case cases[] = {
        {"by file", [](MenuItemImage* item) { item->setNormalImage("big.png"); }},
        {"by sprite", [](MenuItemImage* item) { item->setNormalImage(Sprite::create("big.png")); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        MenuStage s;
        // (200, 380) lies above the 100 x 50 button but inside a 200 x 200 one.
        s.play({{B, 200, 380}, {E, 200, 380}});
        EXPECT_TRUE(s.fired.empty());
        c.replace(s.left);
        EXPECT_EQ(s.left->getContentSize(), (Size{200, 200}));
        s.play({{B, 200, 380}, {E, 200, 380}});
        EXPECT_EQ(s.firedTags(), (std::vector<int>{1}));
    }
}

TEST(Menu, ItemsAndMenusThatAreOffTakeNothing) {
    struct Case {
        const char* name;
        void (*switchOff)(MenuStage&);
    };
    const Case cases[] = {
        {"disabled item", [](MenuStage& s) { s.left->setEnabled(false); }},
        {"invisible item", [](MenuStage& s) { s.left->setVisible(false); }},
        {"scale-0 item touched at its own point", [](MenuStage& s) { s.left->setScale(0); }},
        {"disabled menu", [](MenuStage& s) { s.menu->setEnabled(false); }},
        {"invisible menu", [](MenuStage& s) { s.menu->setVisible(false); }},
        {"invisible parent", [](MenuStage& s) {
             Node* holder = Node::create();
             s.scene()->addChild(holder);
             // The menu still hangs under the scene, so it leaves that parent before the holder
             // takes it. The menu itself stays visible and enabled; what stops the touch is the
             // hidden parent above it.
             s.menu->removeFromParentAndCleanup(false);
             holder->addChild(s.menu);
             holder->setVisible(false);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuStage s;
        c.switchOff(s);
        s.play({{B, 200, 300}, {E, 200, 300}});
        EXPECT_TRUE(s.fired.empty());
        EXPECT_EQ(s.belowHeard, 1) << "the touch goes on to the listeners below";
    }
}

// The enabled state counts at the release and not just at the beginning. The menu is switched off
// first, then switched on again so that the second round tests the item's own switch alone.
TEST(Menu, SwitchedOffWhileHeldFiresNothing) {
    MenuStage s;
    s.touch(B, 200, 300);
    s.menu->setEnabled(false);
    s.touch(E, 200, 300);
    EXPECT_TRUE(s.fired.empty());
    EXPECT_FALSE(s.left->isSelected());

    s.menu->setEnabled(true);
    s.touch(B, 200, 300);
    s.left->setEnabled(false);
    s.touch(E, 200, 300);
    EXPECT_TRUE(s.fired.empty());
    EXPECT_FALSE(s.left->isSelected());
}

TEST(Menu, TheItemDrawnOnTopTakesAnOverlappingTouch) {
    MenuStage s;
    // The boxes are now 150..250 and 170..270 wide, so x 230 lies in both. At equal z the item
    // added later is on top and fires 2; at z -1 it drops below the left one, which then fires 1.
    s.right->setPosition(220, 300);  // overlaps the left item, added after it
    s.play({{B, 230, 300}, {E, 230, 300}});
    s.right->setLocalZOrder(-1);
    s.play({{B, 230, 300}, {E, 230, 300}});
    EXPECT_EQ(s.firedTags(), (std::vector<int>{2, 1}));
}

TEST(Menu, StandsAtTheWindowCentreUnlessPlaced) {
    Stage s;
    s.writeSolidPicture("button.png", 100, 50);
    int fired = 0;
    auto* item = MenuItemImage::create("button.png", "button.png", [&](Ref*) { ++fired; });
    Menu* menu = Menu::createWithItem(item);
    s.scene()->addChild(menu);
    // The item keeps position (0, 0) inside the menu, so it stands at this same point. With the
    // menu at the origin its box would be -50..50 x -25..25 and the tap at (10, 10) would raise
    // the count to 2.
    EXPECT_EQ(menu->getPosition(), (Vec2{384, 512}));
    s.touch(B, 384, 512);
    s.touch(E, 384, 512);
    s.touch(B, 10, 10);  // where the item would be with the menu at (0, 0)
    s.touch(E, 10, 10);
    EXPECT_EQ(fired, 1);
}

TEST(Menu, CallbackReadsTheSendersTagAndOpacityAndItsPicturesFollow) {
    MenuStage s;
    int seenTag = 0, seenOpacity = 0;
    s.left->setCallback([&](Ref* sender) {
        auto* item = static_cast<MenuItem*>(sender);
        seenTag = item->getTag();
        seenOpacity = item->getOpacity();
    });
    // The literal is too large for a signed int, so the cast turns it into a negative tag, which
    // the callback must read back unchanged.
    s.left->setTag(static_cast<int>(0xFADEFADE));
    s.left->setOpacity(150);
    s.left->setColor({80, 80, 80});
    s.play({{B, 200, 300}, {E, 200, 300}});
    EXPECT_EQ(seenTag, static_cast<int>(0xFADEFADE));
    EXPECT_EQ(seenOpacity, 150);

    // The item draws its picture with its own opacity and tint, new pictures included.
    s.left->setNormalImage("big.png");
    auto quads = nodes_test::quadsOf(s.drawScene());
    ASSERT_FALSE(quads.empty());
    const Color4B drawn = quads.front().corner[0].color;
    EXPECT_EQ(drawn, (Color4B{80, 80, 80, 150}));
}

TEST(Menu, CallbackMayRemoveTheMenu) {
    MenuStage s;
    // The callback runs while the menu is still handling the touch and takes it off its parent.
    // This reference keeps the menu alive so that its parent can be checked afterwards.
    RefPtr<Menu> watch(s.menu);
    s.left->setCallback([&](Ref*) { s.menu->removeFromParent(); });
    s.play({{B, 200, 300}, {E, 200, 300}});
    EXPECT_EQ(watch->getParent(), nullptr);
    s.frames(1);
    s.play({{B, 200, 300}, {E, 200, 300}});
    EXPECT_EQ(s.belowHeard, 1) << "a removed menu takes no more touches";
}

TEST(Menu, LeavingTheStageDropsTheSelection) {
    MenuStage s;
    s.touch(B, 200, 300);
    // Taken before the removal, since the scene's own hold ends there and the same menu is added
    // again. The release after its return belongs to a touch whose selection was dropped, so it
    // fires nothing; a fresh tap works.
    RefPtr<Menu> keep(s.menu);
    s.menu->removeFromParentAndCleanup(false);
    EXPECT_FALSE(s.left->isSelected());
    s.scene()->addChild(s.menu);
    s.touch(E, 200, 300);
    EXPECT_TRUE(s.fired.empty());
    s.play({{B, 200, 300}, {E, 200, 300}});
    EXPECT_EQ(s.firedTags(), (std::vector<int>{1}));
}
