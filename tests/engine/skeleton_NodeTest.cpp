// The skeleton node: time from its per-frame update once in a running scene,
// its bounding box in the parent's space, what it draws, the data provider,
// and the log line and empty node that unreadable files give.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/nodes/Scene.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/scenes/SceneManager.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "skeleton_TestSupport.h"
#include "storage_TestSupport.h"

namespace {

using engine::Rect;
using engine::SkeletonAnimation;
using engine::Vec2;
using skeleton_test::near;
using skeleton_test::readData;

// In node space the box slot covers x -10..10, y 0..40; the front slot sits to its right.
const char* const kFigure = R"({
  "bones": [ { "name": "root" }, { "name": "side", "parent": "root", "x": 30 } ],
  "slots": [
    { "name": "back", "bone": "root", "attachment": "box" },
    { "name": "front", "bone": "side", "attachment": "tag", "color": "ffffff80" },
    { "name": "ghost", "bone": "root", "attachment": "box", "color": "ffffff00" },
    { "name": "empty", "bone": "root" }
  ],
  "skins": { "default": {
    "back": { "box": { "y": 20, "width": 20, "height": 40 } },
    "front": { "tag": { "path": "box", "width": 4, "height": 4, "color": "ff0000ff" } },
    "ghost": { "box": { "width": 2, "height": 2 } }
  } },
  "animations": {
    "slide": { "bones": { "root": { "translate": [ { "time": 0, "x": 0 }, { "time": 1, "x": 50 } ] } } },
    "hide": { "slots": { "back": { "attachment": [ { "time": 0, "name": null } ] },
                         "front": { "attachment": [ { "time": 0, "name": null } ] },
                         "ghost": { "attachment": [ { "time": 0, "name": null } ] } } }
  } })";

class SkeletonNode : public ::testing::Test {
protected:
    void TearDown() override { SkeletonAnimation::setDataProvider(nullptr); }

    engine::RefPtr<SkeletonAnimation> figure() {
        auto data = readData(kFigure);
        EXPECT_TRUE(data);
        return SkeletonAnimation::createWithData(data);
    }
    std::vector<std::string> skeletonLog() {
        std::vector<std::string> out;
        for (const auto& e : rec.events("log"))
            if (e["tag"] == "skeleton") out.push_back(e["text"].get<std::string>());
        return out;
    }

    storage_test::RecordingEngine rec;
};

TEST_F(SkeletonNode, AnimationTimeMovesOnlyWithTheRunningScenesFrames) {
    auto node = figure();
    node->setPosition(100, 0);
    ASSERT_TRUE(node->setAnimation(1, "slide", true));
    for (int i = 0; i < 10; ++i) rec.engine().step();
    EXPECT_TRUE(near(node->getBoundingBox(), Rect{90, -2, 42, 42})) << "no time passes outside the tree";

    engine::Scene* scene = engine::Scene::create();
    scene->addChild(node.get());
    rec.engine().sceneManager().runWithScene(scene);
    rec.engine().step();  // the scene enters after this frame's updates
    EXPECT_TRUE(near(node->getBoundingBox(), Rect{90, -2, 42, 42}));
    for (int i = 0; i < 30; ++i) rec.engine().step();
    EXPECT_TRUE(near(node->getBoundingBox(), Rect{115, -2, 42, 42})) << "30 frames are half a second";
    node->pause();
    for (int i = 0; i < 30; ++i) rec.engine().step();
    EXPECT_TRUE(near(node->getBoundingBox(), Rect{115, -2, 42, 42})) << "a paused node's animation waits";
    rec.engine().sceneManager().end();
}

TEST_F(SkeletonNode, SettingAnAnimationPosesAtOnce) {
    auto node = figure();
    node->setPosition(5, 6);
    ASSERT_TRUE(node->setAnimation(0, "hide", false));
    EXPECT_TRUE(near(node->getBoundingBox(), Rect{5, 6, 0, 0})) << "nothing shown: a zero box at the node";
    node->clearTracks();
    EXPECT_TRUE(near(node->getBoundingBox(), Rect{-5, 4, 42, 42}));
}

TEST_F(SkeletonNode, BoundingBoxIsThePosedFigureInTheParentsSpace) {
    struct Case {
        const char* name;
        Vec2 position;
        float scaleX, scaleY, rotation;
        Rect box;
    };
    // Node space: x -10..32 (the box and the tag), y -2..40.
    const Case cases[] = {
        {"as placed", {0, 0}, 1, 1, 0, {-10, -2, 42, 42}},
        {"scaled", {100, 200}, 0.5f, 0.5f, 0, {95, 199, 21, 21}},
        {"upside down", {100, 200}, 0.5f, -0.5f, 0, {95, 180, 21, 21}},
        {"mirrored", {100, 200}, -1, 1, 0, {68, 198, 42, 42}},
        // Node rotation is clockwise: +x goes to -y, +y to +x.
        {"turned", {100, 200}, 1, 1, 90, {98, 168, 42, 42}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto node = figure();
        node->setPosition(c.position);
        node->setScale(c.scaleX, c.scaleY);
        node->setRotation(c.rotation);
        node->setAnchorPoint({0.5f, 0.5f});  // no content size: the anchor moves nothing
        // A scaled parent does not change a box given in the parent's space.
        engine::RefPtr<engine::Node> parent = engine::Node::create();
        parent->setScale(3);
        parent->setPosition(1000, 1000);
        parent->addChild(node.get());
        EXPECT_TRUE(near(node->getBoundingBox(), c.box));
    }
}

TEST_F(SkeletonNode, NodeWithoutDataHasAZeroBoxAtItsPositionAndDrawsNothing) {
    SkeletonAnimation* node = SkeletonAnimation::createWithData(nullptr);
    ASSERT_TRUE(node);
    node->setPosition(30, 40);
    node->setScale(2, -2);
    EXPECT_EQ(node->setAnimation(1, "slide", true), nullptr);
    EXPECT_EQ(node->addAnimation(1, "slide", true), nullptr);
    EXPECT_EQ(node->findAnimation("slide"), nullptr);
    node->clearTracks();
    node->update(1.0f / 60);
    EXPECT_TRUE(near(node->getBoundingBox(), Rect{30, 40, 0, 0}));
    engine::DrawList list;
    node->visit(list, engine::AffineTransform::identity());
    EXPECT_TRUE(list.empty());
}

TEST_F(SkeletonNode, DrawsShownSlotsInOrderTintedByNodeSlotAndAttachment) {
    auto node = figure();
    node->setPosition(100, 50);
    node->setColor({128, 255, 255});
    node->setOpacity(128);
    engine::DrawList list;
    node->visit(list, engine::AffineTransform::identity());
    // The transparent and the empty slot draw nothing.
    ASSERT_EQ(list.vertices().size(), 12u);
    ASSERT_EQ(list.commands().size(), 1u);
    engine::Texture* page = list.commands()[0].texture.get();
    ASSERT_TRUE(page);
    EXPECT_EQ(page->getName(), "test.png");
    EXPECT_TRUE(page->isPlaceholder()) << "a missing page still draws, as a placeholder";

    const auto& v = list.vertices();  // two triangles a quad: BL BR TR, BL TR TL
    EXPECT_TRUE(near(v[0].position, {90, 50}));
    EXPECT_TRUE(near(v[2].position, {110, 90}));
    EXPECT_TRUE(near(v[0].uv, {0, 0.125f}));
    EXPECT_TRUE(near(v[2].uv, {0.125f, 0}));
    EXPECT_EQ(v[0].color, (engine::Color4B{128, 255, 255, 128}));
    EXPECT_TRUE(near(v[6].position, {128, 48}));
    EXPECT_TRUE(near(v[11].position, {128, 52}));
    // Red attachment, half-transparent slot, half-opaque node of half red.
    EXPECT_EQ(v[6].color, (engine::Color4B{128, 0, 0, 64}));
}

TEST_F(SkeletonNode, NodesSharingDataKeepTheirOwnPoses) {
    auto data = readData(kFigure);
    ASSERT_TRUE(data);
    engine::RefPtr<SkeletonAnimation> a = SkeletonAnimation::createWithData(data);
    engine::RefPtr<SkeletonAnimation> b = SkeletonAnimation::createWithData(data);
    a->setAnimation(0, "slide", false);
    for (int i = 0; i < 60; ++i) a->update(1.0f / 60);
    EXPECT_TRUE(near(a->getBoundingBox(), Rect{40, -2, 42, 42}));
    EXPECT_TRUE(near(b->getBoundingBox(), Rect{-10, -2, 42, 42}));
}

TEST_F(SkeletonNode, FilesGoThroughTheProviderWhenOneIsSet) {
    auto shared = readData(kFigure);
    ASSERT_TRUE(shared);
    std::vector<std::string> calls;
    SkeletonAnimation::setDataProvider([&](const std::string& json, const std::string& atlas, float scale) {
        calls.push_back(json + " " + atlas + " " + std::to_string(scale));
        return shared;
    });
    {
        engine::RefPtr<SkeletonAnimation> node = SkeletonAnimation::createWithFile("Baby.json", "Baby.atlas");
        ASSERT_TRUE(node);
        EXPECT_EQ(node->getSkeletonData(), shared) << "borrowed, not copied";
        EXPECT_TRUE(node->findAnimation("slide"));
        rec.engine().step();  // the pool lets go of the new node
    }
    EXPECT_EQ(calls, (std::vector<std::string>{"Baby.json Baby.atlas 1.000000"}));
    EXPECT_EQ(shared.use_count(), 1) << "the node's share is gone, the provider's data intact";
    EXPECT_TRUE(shared->findAnimation("slide"));
    EXPECT_TRUE(skeletonLog().empty()) << "no file was read";
}

TEST_F(SkeletonNode, UnreadableFilesLogTheirLineAndGiveAnEmptyNode) {
    const std::string goodAtlas = skeleton_test::kAtlas;
    const std::string goodJson = kFigure;
    struct Case {
        const char* name;
        const char* atlas;  // null: no file
        const char* json;
        const char* line;
    };
    const Case cases[] = {
        {"no atlas", nullptr, kFigure, "Error reading atlas file. (case0.atlas: cannot be read)"},
        {"damaged atlas", "\ntest.png\nsize: big\n", kFigure, "Error reading atlas file. (case1.atlas: atlas line 3: bad page size)"},
        {"no skeleton file", skeleton_test::kAtlas, nullptr, "Error reading skeleton data file. (case2.json)"},
        {"damaged skeleton file", skeleton_test::kAtlas, "{ \"bones\": ", "Invalid skeleton JSON at byte 12 (case3.json)"},
        {"region the atlas lacks", "\ntest.png\nsize: 64,64\nother\n  xy: 0, 0\n  size: 8, 8\n", kFigure,
         "Region not found in atlas: box (region attachment: box) (case4.json)"},
        // Numbers beyond double's range are an error of the file, not an exception that ends the game.
        {"number beyond double", skeleton_test::kAtlas, "{\"bones\": [{\"name\": \"root\", \"x\": 1e400}]}",
         "Invalid skeleton JSON: [json.exception.out_of_range.406] number overflow parsing '1e400' (case5.json)"},
        {"310-digit integer", skeleton_test::kAtlas, nullptr, nullptr},
        {"number beyond float", skeleton_test::kAtlas, "{\"bones\": [{\"name\": \"root\", \"y\": 1e39}]}",
         "Number out of range for \"y\" in bone \"root\" (case7.json)"},
    };
    const std::string digits310 = "{\"bones\": [{\"name\": \"root\", \"x\": " + std::string(310, '9') + "}]}";
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string json = "case" + std::to_string(n) + ".json", atlas = "case" + std::to_string(n) + ".atlas";
        ++n;
        const bool longNumber = std::string(c.name) == "310-digit integer";
        if (c.atlas) storage_test::writeText(rec.assets(atlas), c.atlas);
        if (c.json || longNumber) storage_test::writeText(rec.assets(json), c.json ? c.json : digits310);
        const std::string line = longNumber ? "Invalid skeleton JSON: [json.exception.out_of_range.406] number overflow parsing '" +
                                                  std::string(310, '9') + "' (" + json + ")"
                                            : c.line;
        rec.clear();
        EXPECT_EQ(engine::loadSkeletonData(json, atlas, 1), nullptr);
        EXPECT_EQ(skeletonLog(), (std::vector<std::string>{line}));

        // Read again (nothing caches a failure): the line is not said twice.
        rec.clear();
        engine::RefPtr<SkeletonAnimation> node = SkeletonAnimation::createWithFile(json, atlas);
        ASSERT_TRUE(node) << "the level goes on with an empty node";
        EXPECT_TRUE(skeletonLog().empty());
        EXPECT_EQ(node->getSkeletonData(), nullptr);
        EXPECT_EQ(node->setAnimation(1, "slide", true), nullptr);
        node->setPosition(7, 8);
        EXPECT_TRUE(near(node->getBoundingBox(), Rect{7, 8, 0, 0}));
    }
}

TEST_F(SkeletonNode, PartsTheRuntimeDoesNotDrawAreNamedInOneLine) {
    // A mesh, a sheared bone, an ik constraint and timelines it has no use for: the rest still reads.
    const char* json = R"({
      "bones": [ { "name": "root" }, { "name": "side", "parent": "root", "shearX": 12, "inheritScale": false } ],
      "ik": [ { "name": "reach", "bones": [ "side" ], "target": "root" } ],
      "slots": [ { "name": "back", "bone": "root", "attachment": "box" }, { "name": "skin", "bone": "side" } ],
      "skins": { "default": {
        "back": { "box": { "width": 20, "height": 40 } },
        "skin": { "cloth": { "type": "mesh", "uvs": [], "vertices": [] } } } },
      "animations": { "wave": {
        "bones": { "side": { "shear": [ { "time": 0, "x": 3 } ], "rotate": [ { "time": 1, "angle": 9 } ] } },
        "slots": { "back": { "twoColor": [ { "time": 0 } ] } },
        "deform": {} } } })";
    storage_test::writeText(rec.assets("odd.atlas"), skeleton_test::kAtlas);
    storage_test::writeText(rec.assets("odd.json"), json);
    rec.clear();
    for (int load = 0; load < 2; ++load) {
        auto data = engine::loadSkeletonData("odd.json", "odd.atlas", 1);
        ASSERT_TRUE(data);
        EXPECT_TRUE(data->findAnimation("wave"));
    }
    EXPECT_EQ(skeletonLog(), (std::vector<std::string>{
                                 "odd.json has parts this runtime does not draw: \"deform\" timelines, bone inheritance "
                                 "modes, bone shear, bone timelines \"shear\", ik constraints, mesh attachments, slot "
                                 "timelines \"twoColor\""}));
}

TEST_F(SkeletonNode, ReadableFilesLoadAtTheGivenScaleWithoutALogLine) {
    storage_test::writeText(rec.assets("fig.atlas"), skeleton_test::kAtlas);
    storage_test::writeText(rec.assets("fig.json"), kFigure);
    rec.clear();
    auto data = engine::loadSkeletonData("fig.json", "fig.atlas", 2);
    ASSERT_TRUE(data);
    EXPECT_TRUE(skeletonLog().empty());
    EXPECT_FLOAT_EQ(data->bones[1].x, 60);
    engine::RefPtr<SkeletonAnimation> node = SkeletonAnimation::createWithFile("fig.json", "fig.atlas", 0.5f);
    EXPECT_TRUE(near(node->getBoundingBox(), Rect{-5, -1, 21, 21}));
}

}  // namespace
