// The baby level's own skeletons: they load cleanly with the animations the
// level plays, those animations move and loop without a jump, the pages agree
// with their atlases, and the baby's box fits where the level hit-tests it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/skeleton/SkeletonAnimation.h"
#include "storage_TestSupport.h"

namespace {

using engine::Rect;
using engine::SkeletonAnimation;
using engine::Vec2;

class SkeletonAssets : public ::testing::Test {
protected:
    void SetUp() override {
        engine::EngineOptions options;
        options.assetsDir = SURGERY_SOURCE_DIR "/assets";
        options.generatedDir = SURGERY_GENERATED_DIR;
        options.writableDir = dir / "data";
        eng = std::make_unique<engine::Engine>(options);
        eng->trace().addSink([this](const engine::TraceFields& e) {
            if (e["event"] == "log") logs.push_back(e["tag"].get<std::string>() + ": " + e["text"].get<std::string>());
        });
    }
    void TearDown() override { eng.reset(); }

    std::shared_ptr<engine::SkeletonData> load(const std::string& json, const std::string& atlas) {
        auto data = engine::loadSkeletonData(json, atlas, 1);
        EXPECT_TRUE(data) << json;
        return data;
    }
    // Every shown attachment corner, in node space, at a track time.
    static std::vector<Vec2> corners(SkeletonAnimation& node) {
        std::vector<Vec2> out;
        std::array<Vec2, 4> c;
        for (const engine::Slot& s : node.getSkeleton()->slots())
            if (node.getSkeleton()->attachmentCorners(s, c)) out.insert(out.end(), c.begin(), c.end());
        return out;
    }
    static void play(SkeletonAnimation& node, int frames) {
        for (int i = 0; i < frames; ++i) node.update(1.0f / 60);
    }

    storage_test::TempDir dir;
    std::vector<std::string> logs;
    std::unique_ptr<engine::Engine> eng;
};

struct Named {
    const char* json;
    const char* atlas;
    const char* page;
    std::vector<const char*> animations;
};

const Named kSkeletons[] = {
    {"Baby.json", "Baby.atlas", "Baby.png", {"Cry", "Normal"}},
    {"Phase_1.json", "Phase_1.atlas", "Phase_1.png", {"Animation"}},
};

TEST_F(SkeletonAssets, LoadCleanlyAndDrawFromTheirOwnPages) {
    for (const Named& n : kSkeletons) {
        SCOPED_TRACE(n.json);
        auto data = load(n.json, n.atlas);
        ASSERT_TRUE(data);
        for (const char* a : n.animations) EXPECT_TRUE(data->findAnimation(a)) << a;
        engine::RefPtr<SkeletonAnimation> node = SkeletonAnimation::createWithData(data);
        engine::DrawList list;
        node->visit(list, engine::AffineTransform::identity());
        ASSERT_FALSE(list.empty());
        for (const auto& cmd : list.commands()) {
            ASSERT_TRUE(cmd.texture);
            EXPECT_EQ(cmd.texture->getName(), n.page);
            EXPECT_FALSE(cmd.texture->isPlaceholder());
            EXPECT_EQ(cmd.texture->getPixelsWide(), data->atlas->pages()[0].width);
        }
    }
    EXPECT_TRUE(logs.empty()) << logs.front();
}

// Something visibly moves, and the last frame meets the first, so the loop shows no jump.
TEST_F(SkeletonAssets, AnimationsMoveAndLoopSeamlessly) {
    for (const Named& n : kSkeletons) {
        auto data = load(n.json, n.atlas);
        ASSERT_TRUE(data);
        for (const char* a : n.animations) {
            SCOPED_TRACE(std::string(n.json) + " " + a);
            const engine::SkeletalClip* anim = data->findAnimation(a);
            ASSERT_TRUE(anim);
            EXPECT_GE(anim->duration, 0.5);
            engine::RefPtr<SkeletonAnimation> node = SkeletonAnimation::createWithData(data);
            node->setAnimation(1, a, false);
            std::vector<Vec2> start = corners(*node);
            float largest = 0;
            int total = static_cast<int>(std::lround(anim->duration * 60));
            for (int f = 0; f < total; f += 3) {
                play(*node, 3);
                std::vector<Vec2> now = corners(*node);
                ASSERT_EQ(now.size(), start.size()) << "the same attachments show at the start and mid-loop";
                for (std::size_t i = 0; i < now.size(); ++i) largest = std::max(largest, now[i].distance(start[i]));
            }
            EXPECT_GT(largest, 5.0f) << "the animation barely moves";
            play(*node, 10);  // held at the end
            std::vector<Vec2> end = corners(*node);
            ASSERT_EQ(end.size(), start.size());
            for (std::size_t i = 0; i < end.size(); ++i) EXPECT_LT(end[i].distance(start[i]), 0.01f) << "corner " << i;
        }
    }
}

// The page's pixels under a region's quad: the limbs' sleeves are at their tops
// (blue), their skin at their bottoms. The leg is stored turned, the arm is not.
TEST_F(SkeletonAssets, PagesMatchTheirAtlasesTurnedRegionsIncluded) {
    auto data = load("Baby.json", "Baby.atlas");
    ASSERT_TRUE(data);
    auto page = engine::Image::load(std::string(SURGERY_SOURCE_DIR) + "/assets/Baby.png");
    ASSERT_TRUE(page);
    EXPECT_TRUE(data->atlas->findRegion("baby_leg")->rotate);
    for (const char* slot : {"legL", "armL"}) {
        SCOPED_TRACE(slot);
        int s = data->findSlot(slot);
        const engine::RegionAttachment* a = data->defaultSkin()->find(s, data->slots[static_cast<std::size_t>(s)].attachment);
        ASSERT_TRUE(a);
        auto pixel = [&](float fx, float fy) {
            // Bilinear between the quad's corner pixels: fx across, fy up the picture.
            Vec2 p = a->pagePixels[0] + (a->pagePixels[1] - a->pagePixels[0]) * fx + (a->pagePixels[3] - a->pagePixels[0]) * fy;
            int x = std::clamp(static_cast<int>(p.x), 0, page->width - 1), y = std::clamp(static_cast<int>(p.y), 0, page->height - 1);
            const std::uint8_t* px = &page->rgba[(static_cast<std::size_t>(y) * page->width + x) * 4];
            return std::array<int, 4>{px[0], px[1], px[2], px[3]};
        };
        auto top = pixel(0.5f, 0.85f), bottom = pixel(0.5f, 0.15f);
        EXPECT_EQ(top[3], 255);
        EXPECT_EQ(bottom[3], 255);
        EXPECT_GT(top[2], top[0] + 40) << "sleeve blue at the top";
        EXPECT_GT(bottom[0], bottom[2] + 40) << "skin at the bottom";
    }
}

// The level picks the baby where its drag hint starts, carries it hanging below
// the finger, and first shows it head down inside the mother.
TEST_F(SkeletonAssets, BabysBoxFitsTheLevelsHitTests) {
    auto data = load("Baby.json", "Baby.atlas");
    ASSERT_TRUE(data);
    const Vec2 waiting{629.68f, 350.67f}, hintStart{640, 379.14f};
    for (const char* a : {"Normal", "Cry"}) {
        SCOPED_TRACE(a);
        engine::RefPtr<SkeletonAnimation> baby = SkeletonAnimation::createWithData(data);
        baby->setScale(0.7f, 0.7f);
        baby->setPosition(waiting);
        baby->setAnimation(1, a, true);
        for (int f = 0; f < 120; f += 4) {
            Rect box = baby->getBoundingBox();
            EXPECT_TRUE(box.containsPoint(hintStart)) << "frame " << f;
            EXPECT_GT(box.size.width, 70);
            EXPECT_LT(box.size.width, 180);
            EXPECT_GT(box.size.height, 140);
            EXPECT_LT(box.size.height, 220);
            play(*baby, 4);
        }
    }

    engine::RefPtr<SkeletonAnimation> carried = SkeletonAnimation::createWithData(data);
    carried->setScale(0.7f, 0.7f);
    carried->setAnimation(1, "Normal", true);
    const Vec2 finger{300, 700};
    carried->setPosition(finger - Vec2{0, 180});
    Rect box = carried->getBoundingBox();
    EXPECT_LT(std::fabs(box.getMaxY() - finger.y), 30) << "the baby's top hangs at the finger";

    engine::RefPtr<SkeletonAnimation> inside = SkeletonAnimation::createWithData(data);
    inside->setScale(0.7f, -0.7f);
    inside->setPosition(409.99f, 790.05f);
    inside->setAnimation(1, "Cry", true);
    box = inside->getBoundingBox();
    EXPECT_LT(box.getMaxY(), 790.05f + 5) << "head down: the figure hangs below its position";
    EXPECT_LT(box.getMinY(), 790.05f - 140);
    EXPECT_TRUE(box.containsPoint({409.99f, 700}));
}

}  // namespace
