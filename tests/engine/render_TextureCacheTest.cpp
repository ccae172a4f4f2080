// A level's pictures go with its scene: when the running scene changes, the
// cache lets go of every texture nothing else holds, and keeps those in use.
#include <gtest/gtest.h>

#include "engine/Engine.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/TextureCache.h"
#include "engine/scenes/SceneManager.h"
#include "tests/engine/render_TestSupport.h"

namespace {

engine::Scene* sceneShowing(const char* picture) {
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(engine::Sprite::create(picture));
    return scene;
}

TEST(TextureCache, TheSceneThatGoesTakesItsPicturesAlong) {
    render_test::TestEngine te;
    engine::Engine& e = te.engine();
    engine::TextureCache& cache = e.textures();
    e.sceneManager().runWithScene(sceneShowing("First.png"));
    e.step();
    // Held by something that outlives the scene (as a label holds its font's page).
    engine::RefPtr<engine::Texture> kept(cache.addImage("Kept.png"));
    cache.addImage("Loose.png");
    e.step();
    ASSERT_NE(cache.getTextureForKey("First.png"), nullptr);
    ASSERT_NE(cache.getTextureForKey("Loose.png"), nullptr) << "nothing is dropped while the scene stays";

    e.sceneManager().replaceScene(sceneShowing("Second.png"));
    e.step();
    EXPECT_EQ(cache.getTextureForKey("First.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("Loose.png"), nullptr);
    EXPECT_EQ(cache.getTextureForKey("Kept.png"), kept.get());
    EXPECT_NE(cache.getTextureForKey("Second.png"), nullptr);
}

TEST(TextureCache, ALargePictureGoesAsSoonAsNothingShowsItASmallOneWithItsScene) {
    render_test::TestEngine te;
    engine::Engine& e = te.engine();
    engine::TextureCache& cache = e.textures();
    auto clear = [](int, int) { return engine::Color4B{}; };
    ASSERT_TRUE(render_test::paint(600, 500, clear).savePng(te.assets("Backdrop.png")));
    ASSERT_TRUE(render_test::paint(20, 20, clear).savePng(te.assets("Button.png")));
    engine::Scene* scene = engine::Scene::create();
    engine::Sprite* backdrop = engine::Sprite::create("Backdrop.png");
    engine::Sprite* button = engine::Sprite::create("Button.png");
    scene->addChild(backdrop);
    scene->addChild(button);
    e.sceneManager().runWithScene(scene);
    e.step();
    e.step();
    ASSERT_NE(cache.getTextureForKey("Backdrop.png"), nullptr) << "shown: kept";

    backdrop->removeFromParent();
    button->removeFromParent();
    e.step();
    EXPECT_EQ(cache.getTextureForKey("Backdrop.png"), nullptr) << "a large picture nothing shows goes at the frame's end";
    EXPECT_NE(cache.getTextureForKey("Button.png"), nullptr) << "a small one may come back: it stays with its scene";

    e.sceneManager().replaceScene(engine::Scene::create());
    e.step();
    EXPECT_EQ(cache.getTextureForKey("Button.png"), nullptr);
}

}  // namespace
