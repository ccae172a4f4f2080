// World transforms down a bone chain (rotation counter-clockwise in the
// skeleton's y-up space; scale and rotation passed to children) and the quads
// region attachments draw, trimmed and turned regions included.
#include <gtest/gtest.h>

#include "engine/skeleton/Skeleton.h"
#include "skeleton_TestSupport.h"

namespace {

using engine::Vec2;
using skeleton_test::near;
using skeleton_test::readData;

// root: at (10, 0), turned +90 (its x axis points up).
// mid: 5 along root's x, x scaled by 2.
// tip: 3 along mid's x, turned -90 inside mid.
const char* const kChain = R"({
  "bones": [
    { "name": "root", "x": 10, "rotation": 90 },
    { "name": "mid", "parent": "root", "x": 5, "scaleX": 2 },
    { "name": "tip", "parent": "mid", "x": 3, "rotation": -90 }
  ],
  "slots": [ { "name": "s", "bone": "tip", "attachment": "box" } ],
  "skins": { "default": { "s": { "box": { "x": 1, "width": 2, "height": 4 } } } } })";

TEST(SkeletonPose, BoneChainComposesParentTransforms) {
    auto data = readData(kChain);
    ASSERT_TRUE(data);
    engine::Skeleton sk(data);
    struct Case {
        const char* bone;
        Vec2 local, world;
    };
    const Case cases[] = {
        {"root", {0, 0}, {10, 0}},
        {"root", {1, 0}, {10, 1}},   // +90 is counter-clockwise: x turns to +y
        {"root", {0, 1}, {9, 0}},
        {"mid", {0, 0}, {10, 5}},
        {"mid", {1, 0}, {10, 7}},    // its own x scale of 2
        {"mid", {0, 1}, {9, 5}},
        {"tip", {0, 0}, {10, 11}},   // 3 along mid's x is 6 along root's
        {"tip", {1, 0}, {11, 11}},   // the two turns cancel
        {"tip", {0, 1}, {10, 13}},   // mid's x scale now stretches tip's y
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.bone) + " (" + std::to_string(c.local.x) + ", " + std::to_string(c.local.y) + ")");
        engine::Bone* b = sk.findBone(c.bone);
        ASSERT_TRUE(b);
        EXPECT_TRUE(near(b->world.apply(c.local), c.world));
    }
}

TEST(SkeletonPose, LocalChangesReachChildrenOnlyAtTheNextWorldUpdate) {
    auto data = readData(kChain);
    ASSERT_TRUE(data);
    engine::Skeleton sk(data);
    sk.findBone("root")->rotation = 0;
    EXPECT_TRUE(near(sk.findBone("tip")->world.apply({0, 0}), {10, 11}));
    sk.updateWorldTransform();
    EXPECT_TRUE(near(sk.findBone("tip")->world.apply({0, 0}), {21, 0}));
    sk.setToSetupPose();
    sk.updateWorldTransform();
    EXPECT_TRUE(near(sk.findBone("tip")->world.apply({0, 0}), {10, 11}));
}

TEST(SkeletonPose, AttachmentCornersFollowTheirBone) {
    auto data = readData(kChain);
    ASSERT_TRUE(data);
    engine::Skeleton sk(data);
    std::array<Vec2, 4> c;
    ASSERT_TRUE(sk.attachmentCorners(sk.slots()[0], c));
    // The 2 x 4 box centred at tip (1, 0): x 0..2, y -2..2, under tip's world (x as is, y doubled).
    EXPECT_TRUE(near(c[0], {10, 7}));
    EXPECT_TRUE(near(c[1], {12, 7}));
    EXPECT_TRUE(near(c[2], {12, 15}));
    EXPECT_TRUE(near(c[3], {10, 15}));
    sk.slots()[0].attachment = nullptr;
    EXPECT_FALSE(sk.attachmentCorners(sk.slots()[0], c));
}

TEST(SkeletonPose, AttachmentsFindTheirSkinBeforeTheDefault) {
    auto data = readData(R"({
      "bones": [ { "name": "root" } ],
      "slots": [ { "name": "s", "bone": "root", "attachment": "hat" } ],
      "skins": { "default": { "s": { "hat": { "width": 8, "height": 8, "path": "box" },
                                      "cap": { "width": 8, "height": 8, "path": "box" } } },
                 "party": { "s": { "hat": { "width": 2, "height": 2, "path": "box" } } } } })");
    ASSERT_TRUE(data);
    engine::Skeleton sk(data);
    EXPECT_FLOAT_EQ(sk.slots()[0].attachment->width, 8);
    ASSERT_TRUE(sk.setSkin("party"));
    EXPECT_FALSE(sk.setSkin("nonesuch"));
    sk.setSlotsToSetupPose();
    EXPECT_FLOAT_EQ(sk.slots()[0].attachment->width, 2);
    EXPECT_TRUE(sk.setAttachment(0, "cap")) << "what the skin lacks comes from the default skin";
    EXPECT_FALSE(sk.setAttachment(0, "scarf"));
    EXPECT_EQ(sk.slots()[0].attachment->name, "cap") << "a failed change keeps what was shown";
    EXPECT_TRUE(sk.setAttachment(0, ""));
    EXPECT_EQ(sk.slots()[0].attachment, nullptr);
    EXPECT_FALSE(sk.setAttachment(5, "cap"));
}

// Each corner of the drawn quad and the page pixel it shows.
TEST(SkeletonPose, RegionQuadsCoverTheKeptPartAndSampleTheRightPixels) {
    auto data = readData(R"({
      "bones": [ { "name": "root" } ],
      "slots": [ { "name": "a", "bone": "root" } ],
      "skins": { "default": { "a": {
        "plain": { "path": "box", "x": 10, "y": 20, "width": 8, "height": 4 },
        "spun": { "path": "box", "width": 8, "height": 4, "rotation": 90, "scaleX": 2 },
        "trim": { "path": "trimmed", "width": 48, "height": 32 },
        "turn": { "path": "turned", "width": 8, "height": 12 } } } } })");
    ASSERT_TRUE(data);
    const engine::Skin& skin = *data->defaultSkin();
    struct Case {
        const char* attachment;
        std::array<Vec2, 4> corners;  // bottom left, bottom right, top right, top left
        std::array<Vec2, 4> pixels;
    };
    const Case cases[] = {
        {"plain", {{{6, 18}, {14, 18}, {14, 22}, {6, 22}}}, {{{0, 8}, {8, 8}, {8, 0}, {0, 0}}}},
        // Turned a quarter counter-clockwise after its x is doubled: x runs up, y runs left.
        {"spun", {{{2, -8}, {2, 8}, {-2, 8}, {-2, -8}}}, {{{0, 8}, {8, 8}, {8, 0}, {0, 0}}}},
        // 24 x 16 untrimmed at 2 units a pixel; the kept 20 x 10 starts 1 right and 3 up.
        {"trim", {{{-22, -10}, {18, -10}, {18, 10}, {-22, 10}}}, {{{2, 20}, {22, 20}, {22, 10}, {2, 10}}}},
        // Stored a quarter turn clockwise in 12 x 8 page pixels: the picture's bottom left
        // is the stored top left, its bottom right the stored bottom left.
        {"turn", {{{-4, -6}, {4, -6}, {4, 6}, {-4, 6}}}, {{{30, 2}, {30, 10}, {42, 10}, {42, 2}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attachment);
        const engine::RegionAttachment* a = skin.find(0, c.attachment);
        ASSERT_TRUE(a);
        for (std::size_t i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_TRUE(near(a->corners[i], c.corners[i]));
            EXPECT_TRUE(near(a->pagePixels[i], c.pixels[i]));
        }
    }
}

}  // namespace
