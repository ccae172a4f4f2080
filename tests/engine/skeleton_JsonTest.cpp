// The JSON skeleton reader: both skin layouts, defaults, the reader's scale,
// and the faults that must give an error text instead of a half-read skeleton.
#include <gtest/gtest.h>

#include <string>

#include "skeleton_TestSupport.h"

namespace {

using skeleton_test::readData;

const char* const kBonesAndSlots = R"(
  "skeleton": { "hash": "h1", "width": 30, "height": 40 },
  "bones": [
    { "name": "root" },
    { "name": "arm", "parent": "root", "x": 3, "y": 4, "rotation": 30, "length": 10, "scaleX": 2 }
  ],
  "slots": [
    { "name": "back", "bone": "root", "attachment": "box", "color": "ff000080", "blend": "additive" },
    { "name": "front", "bone": "arm" }
  ],
)";

// The same skin in the older object layout and the newer array layout.
TEST(SkeletonJson, ReadsBothSkinLayoutsAlike) {
    const std::string objectForm = std::string("{") + kBonesAndSlots + R"(
      "skins": { "default": {
        "back": { "box": { "x": 1, "y": 2, "rotation": 15, "width": 16, "height": 8, "scaleY": 3 } },
        "front": { "hand": { "name": "trimmed", "width": 24, "height": 16, "color": "00ff00ff" } }
      }, "red": { "back": { "box": { "width": 4, "height": 4 } } } } })";
    const std::string arrayForm = std::string("{") + kBonesAndSlots + R"(
      "skins": [
        { "name": "default", "attachments": {
          "back": { "box": { "x": 1, "y": 2, "rotation": 15, "width": 16, "height": 8, "scaleY": 3 } },
          "front": { "hand": { "path": "trimmed", "width": 24, "height": 16, "color": "00ff00ff" } } } },
        { "name": "red", "attachments": { "back": { "box": { "width": 4, "height": 4 } } } }
      ] })";
    for (const std::string& json : {objectForm, arrayForm}) {
        SCOPED_TRACE(json == objectForm ? "object layout" : "array layout");
        std::string error;
        auto data = readData(json, 1, &error);
        ASSERT_TRUE(data) << error;
        ASSERT_EQ(data->skins.size(), 2u);
        const engine::Skin* skin = data->defaultSkin();
        ASSERT_TRUE(skin);
        EXPECT_TRUE(data->findSkin("red"));

        const engine::RegionAttachment* box = skin->find(data->findSlot("back"), "box");
        ASSERT_TRUE(box);
        EXPECT_EQ(box->region, data->atlas->findRegion("box"));
        EXPECT_FLOAT_EQ(box->x, 1);
        EXPECT_FLOAT_EQ(box->y, 2);
        EXPECT_FLOAT_EQ(box->rotation, 15);
        EXPECT_FLOAT_EQ(box->width, 16);
        EXPECT_FLOAT_EQ(box->height, 8);
        EXPECT_FLOAT_EQ(box->scaleX, 1);
        EXPECT_FLOAT_EQ(box->scaleY, 3);

        // The region comes from the attachment's own name or path, not from its key.
        const engine::RegionAttachment* hand = skin->find(data->findSlot("front"), "hand");
        ASSERT_TRUE(hand);
        EXPECT_EQ(hand->region, data->atlas->findRegion("trimmed"));
        EXPECT_EQ(hand->color, (engine::Color4F{0, 1, 0, 1}));
        EXPECT_EQ(skin->find(data->findSlot("back"), "hand"), nullptr) << "attachments belong to their slot";
    }
}

TEST(SkeletonJson, ReadsBonesAndSlotsWithTheirDefaults) {
    auto data = readData(std::string("{") + kBonesAndSlots + R"("skins": {} })");
    ASSERT_TRUE(data);
    EXPECT_EQ(data->hash, "h1");
    EXPECT_FLOAT_EQ(data->width, 30);
    ASSERT_EQ(data->bones.size(), 2u);
    const engine::BoneData& root = data->bones[0];
    EXPECT_EQ(root.parent, -1);
    EXPECT_FLOAT_EQ(root.scaleX, 1);
    EXPECT_FLOAT_EQ(root.scaleY, 1);
    const engine::BoneData& arm = data->bones[1];
    EXPECT_EQ(arm.parent, 0);
    EXPECT_FLOAT_EQ(arm.x, 3);
    EXPECT_FLOAT_EQ(arm.y, 4);
    EXPECT_FLOAT_EQ(arm.rotation, 30);
    EXPECT_FLOAT_EQ(arm.scaleX, 2);
    EXPECT_FLOAT_EQ(arm.scaleY, 1);

    ASSERT_EQ(data->slots.size(), 2u);
    EXPECT_EQ(data->slots[0].attachment, "box");
    EXPECT_FLOAT_EQ(data->slots[0].color.r, 1);
    EXPECT_FLOAT_EQ(data->slots[0].color.g, 0);
    EXPECT_NEAR(data->slots[0].color.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(data->slots[0].blend, engine::BlendFunc::additive());
    EXPECT_EQ(data->slots[1].bone, 1);
    EXPECT_EQ(data->slots[1].attachment, "");
    EXPECT_EQ(data->slots[1].color, engine::Color4F{});
    EXPECT_EQ(data->slots[1].blend, engine::BlendFunc::alpha());
}

// Lengths grow with the reader's scale; angles and scale factors do not.
TEST(SkeletonJson, ScaleMultipliesLengthsOnly) {
    const char* json = R"({
      "skeleton": { "width": 10, "height": 20 },
      "bones": [ { "name": "root", "x": 1, "y": 2, "length": 3, "rotation": 40, "scaleX": 1.5 } ],
      "slots": [ { "name": "s", "bone": "root", "attachment": "box" } ],
      "skins": { "default": { "s": { "box": { "x": 4, "y": 5, "width": 6, "height": 7, "rotation": 20 } } } },
      "animations": { "a": { "bones": { "root": {
        "translate": [ { "time": 0, "x": 8, "y": 9 } ],
        "rotate": [ { "time": 0, "angle": 50 } ],
        "scale": [ { "time": 0, "x": 2, "y": 3 } ] } } } } })";
    auto data = readData(json, 2);
    ASSERT_TRUE(data);
    EXPECT_FLOAT_EQ(data->width, 20);
    EXPECT_FLOAT_EQ(data->height, 40);
    const engine::BoneData& b = data->bones[0];
    EXPECT_FLOAT_EQ(b.x, 2);
    EXPECT_FLOAT_EQ(b.y, 4);
    EXPECT_FLOAT_EQ(b.length, 6);
    EXPECT_FLOAT_EQ(b.rotation, 40);
    EXPECT_FLOAT_EQ(b.scaleX, 1.5);
    const engine::RegionAttachment* box = data->defaultSkin()->find(0, "box");
    ASSERT_TRUE(box);
    EXPECT_FLOAT_EQ(box->x, 8);
    EXPECT_FLOAT_EQ(box->y, 10);
    EXPECT_FLOAT_EQ(box->width, 12);
    EXPECT_FLOAT_EQ(box->height, 14);
    EXPECT_FLOAT_EQ(box->rotation, 20);
    const engine::SkeletalClip* a = data->findAnimation("a");
    ASSERT_TRUE(a);
    for (const engine::Timeline& tl : a->timelines) {
        const engine::TimelineKey& k = tl.keys.at(0);
        switch (tl.kind) {
            case engine::Timeline::Kind::Translate:
                EXPECT_FLOAT_EQ(k.value[0], 16);
                EXPECT_FLOAT_EQ(k.value[1], 18);
                break;
            case engine::Timeline::Kind::Rotate: EXPECT_FLOAT_EQ(k.value[0], 50); break;
            case engine::Timeline::Kind::Scale:
                EXPECT_FLOAT_EQ(k.value[0], 2);
                EXPECT_FLOAT_EQ(k.value[1], 3);
                break;
            case engine::Timeline::Kind::Color: ADD_FAILURE(); break;
        }
    }
}

TEST(SkeletonJson, AnimationLastsUntilItsLastKeyOfAnyTimeline) {
    auto data = readData(R"({
      "bones": [ { "name": "root" } ],
      "slots": [ { "name": "s", "bone": "root" } ],
      "animations": {
        "bones only": { "bones": { "root": { "rotate": [ { "time": 0.25 }, { "time": 0.75, "value": 3 } ] } } },
        "slot last": { "bones": { "root": { "translate": [ { "time": 0.5 } ] } },
                       "slots": { "s": { "attachment": [ { "time": 1.5, "name": null } ] } } },
        "empty": {} } })");
    ASSERT_TRUE(data);
    EXPECT_DOUBLE_EQ(data->findAnimation("bones only")->duration, 0.75);
    EXPECT_DOUBLE_EQ(data->findAnimation("slot last")->duration, 1.5);
    EXPECT_DOUBLE_EQ(data->findAnimation("empty")->duration, 0);
    EXPECT_FLOAT_EQ(data->findAnimation("bones only")->timelines.at(0).keys.at(0).value[0], 0) << "angle defaults to 0";
}

TEST(SkeletonJson, DamagedSkeletonGivesTheReasonAndNoData) {
    const std::string bones = R"("bones": [ { "name": "root" }, { "name": "arm", "parent": "root" } ])";
    const std::string slot = R"("slots": [ { "name": "s", "bone": "arm" } ])";
    struct Case {
        const char* name;
        std::string json;
        std::string error;
    };
    const Case cases[] = {
        {"not JSON", "{ \"bones\": [", "Invalid skeleton JSON at byte 13"},
        {"empty text", "", "Invalid skeleton JSON at byte 1"},
        {"not an object", "[1, 2]", "Skeleton file is not a JSON object"},
        {"no bones", "{}", "Skeleton file has no bones"},
        {"bones not a list", R"({ "bones": { "root": {} } })", "Expected an array for \"bones\" in skeleton file"},
        {"unnamed bone", R"({ "bones": [ { "x": 1 } ] })", "Missing \"name\" in a bone"},
        {"unknown parent", R"({ "bones": [ { "name": "a", "parent": "nobody" } ] })", "Parent bone not found: nobody"},
        {"parent after its child",
         R"({ "bones": [ { "name": "root" }, { "name": "a", "parent": "b" }, { "name": "b", "parent": "root" } ] })",
         "Parent bone not found: b"},
        {"same bone twice", R"({ "bones": [ { "name": "root" }, { "name": "root" } ] })", "Duplicate bone: root"},
        {"text for a number", R"({ "bones": [ { "name": "root", "x": "ten" } ] })",
         "Expected a number for \"x\" in bone \"root\""},
        {"slot on a missing bone", "{" + bones + R"(, "slots": [ { "name": "s", "bone": "leg" } ] })",
         "Slot bone not found: leg"},
        {"bad slot colour", "{" + bones + R"(, "slots": [ { "name": "s", "bone": "arm", "color": "red" } ] })",
         "Bad colour \"red\" in slot \"s\""},
        {"skin of a missing slot", "{" + bones + "," + slot + R"(, "skins": { "default": { "t": {} } } })",
         "Skin slot not found: t"},
        {"region not in the atlas",
         "{" + bones + "," + slot + R"(, "skins": { "default": { "s": { "cap": { "width": 1, "height": 1 } } } } })",
         "Region not found in atlas: cap (region attachment: cap)"},
        {"animation of a missing bone",
         "{" + bones + "," + slot + R"(, "animations": { "go": { "bones": { "leg": { "rotate": [] } } } } })",
         "Bone not found: leg"},
        {"animation of a missing slot",
         "{" + bones + "," + slot + R"(, "animations": { "go": { "slots": { "t": { "attachment": [] } } } } })",
         "Slot not found: t"},
        {"keys out of order",
         "{" + bones + "," + slot +
             R"(, "animations": { "go": { "bones": { "arm": { "rotate": [ { "time": 1 }, { "time": 0.5 } ] } } } } })",
         "Keys out of time order in animation \"go\", bone \"arm\" rotate"},
        {"negative key time",
         "{" + bones + "," + slot +
             R"(, "animations": { "go": { "slots": { "s": { "attachment": [ { "time": -1, "name": "x" } ] } } } } })",
         "Keys out of time order in animation \"go\", slot \"s\" attachment"},
        {"unknown curve",
         "{" + bones + "," + slot +
             R"(, "animations": { "go": { "bones": { "arm": { "rotate": [ { "time": 0, "curve": "wobbly" } ] } } } } })",
         "Unknown curve \"wobbly\" in animation \"go\", bone \"arm\" rotate"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        EXPECT_EQ(readData(c.json, 1, &error), nullptr);
        EXPECT_EQ(error, c.error);
    }
}

TEST(SkeletonJson, ReaderWithoutAtlasRefusesToRead) {
    engine::SkeletonJson reader(nullptr);
    EXPECT_EQ(reader.readSkeletonData(R"({ "bones": [ { "name": "root" } ] })"), nullptr);
    EXPECT_EQ(reader.getError(), "No atlas to read the skeleton with");
}

}  // namespace
