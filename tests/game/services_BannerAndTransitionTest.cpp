// The banner squeeze (the host's report, the scale every new scene takes) and
// the round-fade transition's timing, input and scale.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "ApplicationDelegate.h"
#include "GameGlobals.h"
#include "RoundMaskSprite.h"
#include "TransitionRoundFade.h"
#include "demoClass.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/DrawList.h"
#include "engine/render/SoftwareRasterizer.h"
#include "engine/render/Texture.h"
#include "engine/storage/KeyValueStore.h"
#include "host/NativeCallbacks.h"
#include "services_TestSupport.h"

using services_test::GameFixture;

namespace {

// A scene whose layer records its life and the touches and keys it hears.
class ProbeLayer : public engine::Layer {
public:
    static ProbeLayer* create() { return engine::createAndInit<ProbeLayer>(); }
    bool init() override {
        if (!engine::Layer::init()) return false;
        auto* touches = engine::TouchListener::create();
        touches->onTouchBegan = [this](engine::Touch*, engine::Event*) {
            ++heard;
            return true;
        };
        engine().eventDispatcher().addEventListenerWithSceneGraphPriority(touches, this);
        auto* keys = engine::KeyboardListener::create();
        keys->onKeyReleased = [this](engine::KeyCode, engine::Event*) { ++heard; };
        engine().eventDispatcher().addEventListenerWithSceneGraphPriority(keys, this);
        return true;
    }
    void onEnter() override {
        engine::Layer::onEnter();
        enteredOn = engine().frame();
    }
    int heard = 0;
    std::uint64_t enteredOn = 0;
};

engine::Scene* probeScene(ProbeLayer** layer = nullptr) {
    engine::Scene* scene = engine::Scene::create();
    ProbeLayer* probe = ProbeLayer::create();
    scene->addChild(probe);
    if (layer) *layer = probe;
    return scene;
}

class Banner : public ::testing::Test {
protected:
    void SetUp() override {
        ScalePixels = 100.0f;
        f.game.launch();
        demoClass::registerNativeCallbacks();
        f.game.step();
        // Leave the first scene for a plain one, so only the banner moves scales.
        engine::SceneManager::getInstance().replaceScene(probeScene());
        f.game.step();
    }
    void TearDown() override { ScalePixels = 100.0f; }
    engine::Scene* running() { return engine::SceneManager::getInstance().getRunningScene(); }
    engine::KeyValueStore& kv() { return f.game.engine().store(); }
    void report(const char* number) { host::deliverNativeCallback("ScaleMyView", number); }

    GameFixture f;
};

TEST_F(Banner, BottomReportSqueezesTheSceneInHalfASecondKeepingItsTop) {
    engine::Scene* scene = running();
    report("89");
    EXPECT_EQ(scene->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
    EXPECT_TRUE(f.game.logged("Scale : 0.900000"));
    EXPECT_TRUE(f.game.logged("89 View Scale"));
    EXPECT_FLOAT_EQ(kv().getFloatForKey("Scale_Ratio"), 0.90f);
    EXPECT_EQ(scene->getScaleY(), 1.0f);
    f.game.step(15);
    EXPECT_NEAR(scene->getScaleY(), 0.95f, 1e-4);
    f.game.step(15);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 0.90f);
    EXPECT_EQ(scene->getScaleX(), 1.0f);
    // The top edge stays put: a point at the top maps to the window's top.
    EXPECT_NEAR(scene->convertToWorldSpace({384, 1024}).y, 1024.0f, 1e-3);

    // The next screen starts squeezed at once.
    engine::Scene* next = probeScene();
    engine::SceneManager::getInstance().replaceScene(next);
    EXPECT_FLOAT_EQ(next->getScaleY(), 0.90f);
    EXPECT_EQ(scene->getScaleY(), 1.0f);
}

TEST_F(Banner, TheSameReportAgainAnimatesAndStoresNothing) {
    report("89");
    f.game.step(30);
    f.game.clearEvents();
    report("89");
    EXPECT_EQ(running()->getNumberOfRunningActions(), 0u);
    EXPECT_EQ(f.game.count("store.set"), 0u);
}

TEST_F(Banner, ANewReportJumpsBackToFullHeightThenSqueezesAgain) {
    report("89");
    f.game.step(30);
    report("79");
    EXPECT_EQ(running()->getScaleY(), 1.0f);
    f.game.step(30);
    EXPECT_FLOAT_EQ(running()->getScaleY(), 0.80f);
    report("99");
    f.game.step(30);
    EXPECT_FLOAT_EQ(running()->getScaleY(), 1.0f);
}

TEST_F(Banner, TopBannerSqueezesTowardsTheBottomWhileLaterScenesKeepTheirTop) {
    kv().setBoolForKey("Ad_Gravity_Bottom", false);
    engine::Scene* scene = running();
    report("-90");
    EXPECT_EQ(scene->getAnchorPoint(), engine::Vec2(0.5f, 0.0f));
    f.game.step(30);
    EXPECT_FLOAT_EQ(scene->getScaleY(), 0.90f);
    EXPECT_NEAR(scene->convertToWorldSpace({384, 0}).y, 0.0f, 1e-3);

    engine::Scene* next = probeScene();
    engine::SceneManager::getInstance().replaceScene(next);
    EXPECT_EQ(next->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
    EXPECT_FLOAT_EQ(next->getScaleY(), 0.90f);
}

struct UnusableReport {
    const char* text;
    bool bottom;
};

class BannerUnusable : public Banner, public ::testing::WithParamInterface<UnusableReport> {};

// A scale of nothing or more than the window would hide the game: ignored.
TEST_P(BannerUnusable, ReportsWhoseScaleIsNotInZeroToOneChangeNothing) {
    kv().setBoolForKey("Ad_Gravity_Bottom", GetParam().bottom);
    f.game.clearEvents();
    report(GetParam().text);
    f.game.step(30);
    EXPECT_EQ(running()->getScaleY(), 1.0f);
    EXPECT_EQ(f.game.count("store.set"), 0u);
}

INSTANTIATE_TEST_SUITE_P(Reports, BannerUnusable,
                         ::testing::Values(UnusableReport{"-1", true}, UnusableReport{"-50", true},
                                           UnusableReport{"150", true}, UnusableReport{"5", false},
                                           UnusableReport{"-150", false}, UnusableReport{"0", false}));

TEST(BannerBeforeTheFirstScene, AReportChangesNoSceneAndLeavesTheStoredScale) {
    GameFixture f;
    f.game.launch();
    demoClass::registerNativeCallbacks();
    // The first scene is pushed but only put in place by the next frame.
    host::deliverNativeCallback("ScaleMyView", "89");
    EXPECT_EQ(ScalePixels, 90.0f);
    EXPECT_EQ(f.game.engine().store().getFloatForKey("Scale_Ratio"), 1.0f);
    f.game.step();
    EXPECT_EQ(engine::SceneManager::getInstance().getRunningScene()->getScaleY(), 1.0f);
    ScalePixels = 100.0f;
}

TEST(BannerFirstScene, TakesTheHostsScaleWhenABannerIsAlreadyLoaded) {
    struct Case {
        bool adView, loaded;
        float scale;
    };
    for (Case c : {Case{true, true, 0.85f}, Case{true, false, 1.0f}, Case{false, true, 1.0f}}) {
        GameFixture f;
        engine::KeyValueStore& kv = f.game.engine().store();
        kv.setBoolForKey("AdView", c.adView);
        kv.setBoolForKey("isAdLoaded", c.loaded);
        f.game.launch();
        // The host stores its own ratio once the launch has reset it.
        kv.setFloatForKey("AdScaleRatio", 0.85f);
        engine::Scene* first = engine::Scene::create();
        engine::SceneManager::getInstance().end();
        engine::SceneManager::getInstance().runWithScene(first);
        EXPECT_FLOAT_EQ(first->getScaleY(), c.scale) << c.adView << c.loaded;
    }
}

// --- TransitionRoundFade ---

class RoundFade : public Banner {
protected:
    // Replaces the running scene with a fade to a probe; returns the frame it entered on.
    TransitionRoundFade* fadeTo(float duration, ProbeLayer** layer) {
        incoming = probeScene(layer);
        outgoing = running();
        auto* t = TransitionRoundFade::create(duration, incoming);
        transition = t;  // kept past its replacement, to look at afterwards
        engine::SceneManager::getInstance().replaceScene(t);
        f.game.step();
        enteredOn = f.game.engine().frame();
        return t;
    }
    engine::Sprite* mask(TransitionRoundFade* t) {
        return static_cast<engine::Sprite*>(t->getChildByTag(TransitionRoundFade::kRoundMaskTag));
    }
    engine::Scene* incoming = nullptr;
    engine::Scene* outgoing = nullptr;
    engine::RefPtr<TransitionRoundFade> transition;
    std::uint64_t enteredOn = 0;
};

struct FadeTiming {
    float duration;
    int swapFrame;
};

class RoundFadeTiming : public RoundFade, public ::testing::WithParamInterface<FadeTiming> {};

TEST_P(RoundFadeTiming, MaskClosesSwapsAtTheHalfAndOpensThenTheIncomingSceneRuns) {
    const FadeTiming c = GetParam();
    ProbeLayer* layer = nullptr;
    TransitionRoundFade* t = fadeTo(c.duration, &layer);
    engine::Sprite* roundMask = mask(t);
    ASSERT_NE(roundMask, nullptr);
    EXPECT_EQ(roundMask->getTexture()->getName(), "RoundFadeMask.png");
    EXPECT_EQ(roundMask->getPosition(), engine::Vec2(384, 512));
    EXPECT_EQ(roundMask->getScale(), 17.0f);
    EXPECT_EQ(roundMask->getLocalZOrder(), 2);
    // The incoming scene has entered, unseen.
    EXPECT_EQ(layer->enteredOn, enteredOn);
    EXPECT_FALSE(incoming->isVisible());
    EXPECT_TRUE(outgoing->isVisible());

    f.game.step(c.swapFrame - 1);
    EXPECT_FALSE(incoming->isVisible());
    EXPECT_GT(roundMask->getScale(), 1.0f);
    f.game.step();
    // The opening has just begun: float frame times pass the half by a hair.
    EXPECT_NEAR(roundMask->getScale(), 1.0f, 1e-4);
    EXPECT_TRUE(incoming->isVisible());
    EXPECT_FALSE(outgoing->isVisible());

    f.game.step(c.swapFrame);
    EXPECT_EQ(roundMask->getScale(), 17.0f);
    EXPECT_EQ(running(), t);
    // One frame after the finish the incoming scene takes the transition's place.
    f.game.step();
    EXPECT_EQ(running(), incoming);
    EXPECT_EQ(t->getChildByTag(TransitionRoundFade::kRoundMaskTag), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Durations, RoundFadeTiming,
                         ::testing::Values(FadeTiming{1.0f, 30}, FadeTiming{1.5f, 45}));

TEST_F(RoundFade, InputReachesNobodyUntilTheIncomingSceneReplacesTheFade) {
    ProbeLayer* inLayer = nullptr;
    fadeTo(1.0f, &inLayer);
    EXPECT_FALSE(f.game.engine().eventDispatcher().isEnabled());
    auto& input = f.game.engine().eventDispatcher();
    for (int i = 0; i < 120 && running() != incoming; ++i) {
        input.dispatchTouch(engine::TouchPhase::Began, 1, {300, 300});
        input.dispatchTouch(engine::TouchPhase::Ended, 1, {300, 300});
        input.dispatchKey(engine::KeyCode::BACK, false);
        f.game.step();
    }
    EXPECT_EQ(inLayer->heard, 0);
    EXPECT_EQ(running(), incoming);
    EXPECT_TRUE(f.game.engine().eventDispatcher().isEnabled());
    f.game.tap(300, 300);
    EXPECT_EQ(inLayer->heard, 1);
}

TEST_F(RoundFade, InputStaysOffEvenWhenTheIncomingSceneSwitchedItOnWhileBuilt) {
    f.game.engine().eventDispatcher().setEnabled(false);
    engine::Scene* in = probeScene();
    f.game.engine().eventDispatcher().setEnabled(true);  // the new screen's init
    engine::SceneManager::getInstance().replaceScene(TransitionRoundFade::create(1.0f, in));
    f.game.step();
    EXPECT_FALSE(f.game.engine().eventDispatcher().isEnabled());
}

TEST_F(RoundFade, WithABannerBothScenesAndTheMaskCarryTheStoredScale) {
    report("89");
    f.game.step(30);
    TransitionRoundFade* t = fadeTo(1.0f, nullptr);
    EXPECT_FLOAT_EQ(t->getScaleY(), 0.90f);
    EXPECT_EQ(outgoing->getScaleY(), 1.0f);
    // The mask draws inside the transition, so it is squeezed with it.
    engine::Vec2 top = mask(t)->convertToWorldSpace({0, mask(t)->getContentSize().height});
    engine::Vec2 bottom = mask(t)->convertToWorldSpace({0, 0});
    EXPECT_NEAR((top.y - bottom.y) / mask(t)->getContentSize().height, 17.0f * 0.90f, 1e-3);

    f.game.stepSeconds(1.0);
    f.game.step();
    ASSERT_EQ(running(), incoming);
    EXPECT_FLOAT_EQ(incoming->getScaleY(), 0.90f);
    EXPECT_EQ(t->getScaleY(), 1.0f);
}

TEST_F(RoundFade, TheTraceNamesTheFadeThenTheIncomingScreen) {
    f.game.clearEvents();
    fadeTo(1.0f, nullptr);
    f.game.stepSeconds(1.1);
    std::vector<std::string> names;
    for (const auto& e : f.game.events("scene")) names.push_back(e["name"]);
    EXPECT_EQ(names, (std::vector<std::string>{"TransitionRoundFade", incoming->describe()}));
}

// The mask is drawn as its hole's cut amid plain quads: at every size the fade
// passes through it must leave the pixels the whole picture leaves (up to the
// rasteriser's rounding of where it samples), with no seam between the quads,
// while the window holds only the cut.
TEST_F(RoundFade, TheMaskDrawsTheWholePicturesPixelsFromItsHolesCut) {
    auto drawn = [](engine::Node* mask) {
        engine::Image img;
        img.width = 768, img.height = 1024;
        img.rgba.assign(std::size_t{768} * 1024 * 4, 200);  // a pale grey scene below
        engine::DrawList list;
        mask->visit(list, engine::AffineTransform::identity());
        engine::rasterize(list, img, engine::designToPixelsFor({768, 1024}, 768, 1024));
        return img;
    };
    for (float scale : {17.0f, 4.3f, 1.0f}) {
        SCOPED_TRACE(scale);
        engine::RefPtr<RoundMaskSprite> cut(RoundMaskSprite::create(TransitionRoundFade::kMaskPicture));
        engine::RefPtr<engine::Sprite> whole(engine::Sprite::create(TransitionRoundFade::kMaskPicture));
        for (engine::Sprite* s : {static_cast<engine::Sprite*>(cut.get()), whole.get()}) {
            s->setPosition(384.3f, 512);
            s->setScale(scale);
        }
        const engine::Image fromCut = drawn(cut.get());
        ASSERT_NE(cut->getHoleTexture(), nullptr);
        EXPECT_FALSE(cut->getTexture()->hasPixels()) << "the whole picture's pixels go once cut";
        const engine::Size hole = cut->getHoleTexture()->getContentSize();
        EXPECT_LT(hole.width * hole.height * 100, cut->getContentSize().width * cut->getContentSize().height);
        const engine::Image fromWhole = drawn(whole.get());
        int most = 0, dark = 0;
        for (std::size_t i = 0; i < fromCut.rgba.size(); ++i) {
            most = std::max(most, std::abs(fromCut.rgba[i] - fromWhole.rgba[i]));
            dark += i % 4 == 0 && fromWhole.rgba[i] == 0;
        }
        EXPECT_LE(most, 1);
        // Fully open the hole is wider than the window.
        if (scale < TransitionRoundFade::kOpenScale) {
            EXPECT_GT(dark, 0) << "the mask shows";
        }
    }
    // A picture that is not one colour around a small middle is drawn whole.
    engine::RefPtr<RoundMaskSprite> spark(RoundMaskSprite::create("CelebrationSpark.png"));
    engine::DrawList list;
    spark->visit(list, engine::AffineTransform::identity());
    EXPECT_EQ(spark->getHoleTexture(), nullptr);
    EXPECT_EQ(list.vertices().size(), 6u) << "one quad, as any sprite";
}

TEST_F(RoundFade, NoSceneToFadeToGivesNoTransition) {
    EXPECT_EQ(TransitionRoundFade::create(1.0f, nullptr), nullptr);
}

}  // namespace
