// A level's pictures go with its scene: when the running scene changes, the
// cache lets go of every texture nothing else holds, and keeps those in use.
// The launch decodes the first scene's pictures ahead, on a worker: a texture
// gets the same pixels and says the same, when it says it, as without.
#include <gtest/gtest.h>

#include <fstream>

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

TEST(TextureCache, PicturesDecodedAheadAreTheTexturesOwnAndTroubleIsSaidWhenDrawn) {
    render_test::TestEngine te;
    engine::TextureCache& cache = te.engine().textures();
    const engine::Image red = render_test::paint(3, 2, [](int x, int) {
        return engine::Color4B{static_cast<std::uint8_t>(200 + x), 0, 0, 255};
    });
    ASSERT_TRUE(red.savePng(te.assets("Red.png")));
    std::ofstream(te.assets("Broken.png"), std::ios::binary) << "\x89PNG not really";
    engine::Texture* good = cache.addImage("Red.png");
    engine::Texture* broken = cache.addImage("Broken.png");
    engine::Texture* missing = cache.addImage("Missing.png");
    const std::size_t said = te.logs().size();  // the missing picture, named as it is made
    {
        auto ahead = cache.decodeAhead();
        ahead->wait();
    }
    EXPECT_EQ(te.logs().size(), said) << "the worker says nothing: each texture speaks for itself";
    EXPECT_FALSE(good->hasPixels()) << "still taken only when first needed";
    EXPECT_EQ(good->image().rgba, red.rgba);
    EXPECT_EQ(te.logs().size(), said);
    broken->image();
    ASSERT_EQ(te.logs().size(), said + 1);
    EXPECT_EQ(te.logs().back().second, "cannot decode \"Broken.png\"; drawing a placeholder");
    EXPECT_TRUE(missing->isPlaceholder());

    // Taken once: pixels let go are decoded from the file again, not from a stale copy.
    good->releasePixels();
    ASSERT_TRUE(render_test::paint(3, 2, [](int, int) { return engine::Color4B{0, 0, 255, 255}; })
                    .savePng(te.assets("Red.png")));
    EXPECT_NE(good->image().rgba, red.rgba);
}

TEST(TextureCache, APictureDecodedAheadGoesWithItsTexture) {
    render_test::TestEngine te;
    engine::TextureCache& cache = te.engine().textures();
    const engine::Image first = render_test::paint(2, 2, [](int, int) { return engine::Color4B{9, 9, 9, 255}; });
    ASSERT_TRUE(first.savePng(te.assets("Once.png")));
    cache.addImage("Once.png");
    cache.decodeAhead()->wait();
    cache.removeTextureForKey("Once.png");
    ASSERT_TRUE(render_test::paint(2, 2, [](int, int) { return engine::Color4B{7, 7, 7, 255}; })
                    .savePng(te.assets("Once.png")));
    EXPECT_NE(cache.addImage("Once.png")->image().rgba, first.rgba) << "the new texture reads the file as it is now";
}

}  // namespace
