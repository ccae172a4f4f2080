// Saving a picture on the worker: reported a fixed number of frames after the
// call whatever the worker's speed, in call order, with the pixels a render
// texture draws, as the tree stood at the call, its log lines in the trace.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/nodes/PictureSaver.h"
#include "engine/nodes/RenderTexture.h"
#include "engine/nodes/Sprite.h"
#include "engine/storage/FileLocator.h"
#include "nodes_TestSupport.h"

using namespace engine;
using nodes_test::Stage;

namespace {

// A scene of blended, rotated and scaled sprites across every band of a 96 x 128 picture.
class PictureStage : public Stage {
public:
    PictureStage() {
        // Every channel stays inside a byte at x and y 15: colour reaches 240 and alpha 120 + 120
        // = 240. Alpha is never 255, so overlapping sprites show which one was blended first.
        writePicture("stripes.png", 16, 16, [](int x, int y) {
            return Color4B{static_cast<std::uint8_t>(x * 16), static_cast<std::uint8_t>(y * 16), 90,
                           static_cast<std::uint8_t>(120 + x * 8)};
        });
        layer = Layer::create();
        scene()->addChild(layer);
        // The last sprite stands at (85, 120), turned 85 degrees and scaled 3.5 times, so the row
        // climbs the picture's whole height. The z orders run from 6 down to 1, against the order
        // of adding, so a picture drawn in insertion order would blend the overlaps differently.
        for (int i = 0; i < 6; ++i) {
            Sprite* s = Sprite::create("stripes.png");
            s->setPosition(10.0f + i * 15, 5.0f + i * 23);
            s->setRotation(i * 17.0f);
            s->setScale(1.5f + i * 0.4f);
            layer->addChild(s, 6 - i);
            sprites.push_back(s);
        }
    }

    // Draws the layer as it stands now, on the calling thread, as the reference for a saved
    // picture. Call it before changing the tree, and compare it only with saves of kWidth x
    // kHeight.
    Image drawnAtOnce() {
        RenderTexture* rt = RenderTexture::create(kWidth, kHeight);
        rt->begin();
        rt->visit(layer);
        rt->end();
        return rt->newImage();
    }

    static constexpr int kWidth = 96, kHeight = 128;
    Layer* layer = nullptr;
    std::vector<Sprite*> sprites;
};

// An empty saved means no report yet, which the tests must tell apart from a report of false.
struct Outcome {
    std::optional<bool> saved;
    std::uint64_t frame = 0;
};

// The callback holds both arguments by reference, so they must live until it has run. Tests that
// use it step kFrames frames before either goes out of scope.
PictureSaver::Done record(Outcome& o, Engine& e) {
    return [&o, &e](bool saved) {
        o.saved = saved;
        o.frame = e.frame();
    };
}

TEST(PictureSaver, ReportsAFixedNumberOfFramesLaterWithThePixelsDrawnAtOnce) {
    PictureStage s;
    const Image expected = s.drawnAtOnce();
    Outcome o;
    // Read before the call, since the delay is counted from the frame in which save is called.
    const std::uint64_t start = s.engine().frame();
    s.engine().pictureSaver().save(s.layer, PictureStage::kWidth, PictureStage::kHeight, "picture.png", true,
                                   record(o, s.engine()));
    // One frame short of the deadline nothing may show, neither the report nor a traced write,
    // even if the worker has long finished.
    s.frames(PictureSaver::kFrames - 1);
    EXPECT_FALSE(o.saved.has_value());
    EXPECT_TRUE(s.events("file.write").empty());
    s.frames(1);
    ASSERT_EQ(o.saved, std::optional<bool>(true));
    EXPECT_EQ(o.frame, start + PictureSaver::kFrames);
    auto writes = s.events("file.write");
    ASSERT_EQ(writes.size(), 1u);
    EXPECT_EQ(writes[0]["name"], "picture.png");
    // The write is traced in the same frame as the callback, not when the worker gets through with
    // the file.
    EXPECT_EQ(writes[0]["frame"], start + PictureSaver::kFrames);
    EXPECT_EQ(s.engine().pictureSaver().pending(), 0u);

    auto saved = Image::load(s.writablePath("picture.png"));
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->width, PictureStage::kWidth);
    EXPECT_EQ(saved->height, PictureStage::kHeight);
    // All four channels are compared byte for byte, so alpha has to survive the trip through the
    // file as well.
    EXPECT_TRUE(saved->rgba == expected.rgba) << "drawn on the worker from pixels made anew, the picture is the same";
}

TEST(PictureSaver, ThePictureIsTheTreeAsItStoodAtTheCall) {
    PictureStage s;
    // Must come before the changes below, as it draws the live tree.
    const Image expected = s.drawnAtOnce();
    Outcome o;
    s.engine().pictureSaver().save(s.layer, PictureStage::kWidth, PictureStage::kHeight, "picture.png", true,
                                   record(o, s.engine()));
    // Moved, hidden and taken away while the picture is drawn.
    s.sprites[0]->setPosition(50, 50);
    // Position, visibility and parentage are changed in turn. A save that went back to the live
    // nodes in a later frame would differ from the reference in all three places.
    s.sprites[1]->setVisible(false);
    s.sprites[2]->removeFromParent();
    s.frames(PictureSaver::kFrames);
    ASSERT_EQ(o.saved, std::optional<bool>(true));
    auto saved = Image::load(s.writablePath("picture.png"));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->rgba == expected.rgba);
}

// A picture drawn at run time is copied at the call; one whose file cannot be
// decoded is drawn as its placeholder and says so in the trace, on the game thread.
TEST(PictureSaver, RunTimePixelsAreTakenAtTheCallAndTheWorkersLinesReachTheTrace) {
    PictureStage s;
    // These pixels have no picture file behind them, so the worker cannot make them anew and
    // depends on the copy taken at the call.
    RenderTexture* drawn = RenderTexture::create(16, 16);
    drawn->clear(0, 1, 0, 1);
    drawn->setPosition(40, 40);
    s.layer->addChild(drawn);
    s.writeAsset("broken.png", "not a picture");
    Sprite* broken = Sprite::create("broken.png");
    broken->setPosition(70, 100);
    s.layer->addChild(broken);
    const Image expected = s.drawnAtOnce();
    // Making the reference also uses broken.png and may log it. Clearing the trace here leaves
    // only the lines that belong to the save.
    s.clearEvents();

    Outcome o;
    s.engine().pictureSaver().save(s.layer, PictureStage::kWidth, PictureStage::kHeight, "picture.png", true,
                                   record(o, s.engine()));
    drawn->clear(1, 0, 0, 1);  // after the call: not in the picture
    EXPECT_TRUE(s.logTexts().empty());
    s.frames(PictureSaver::kFrames);
    ASSERT_EQ(o.saved, std::optional<bool>(true));
    auto saved = Image::load(s.writablePath("picture.png"));
    ASSERT_TRUE(saved);
    EXPECT_TRUE(saved->rgba == expected.rgba);
    auto logs = s.events("log");
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_NE(logs[0]["text"].get<std::string>().find("broken.png"), std::string::npos);
    // The worker's line is held back and comes out in the frame that reports the save, so the
    // trace does not depend on when the decoding failed.
    EXPECT_EQ(logs[0]["frame"], s.events("file.write").at(0)["frame"]);
}

TEST(PictureSaver, SavesAreReportedInCallOrderEachAfterItsOwnFrames) {
    PictureStage s;
    std::vector<std::string> order;
    auto& saver = s.engine().pictureSaver();
    const std::uint64_t start = s.engine().frame();
    saver.save(s.layer, 32, 32, "first.png", false, [&](bool) { order.push_back("first"); });
    s.frames(10);
    saver.save(s.layer, 32, 32, "second.png", false, [&](bool) { order.push_back("second"); });
    // Just enough for the second save. The first, called 10 frames earlier, has come due on the
    // way, at start + kFrames.
    s.frames(PictureSaver::kFrames);
    EXPECT_EQ(order, (std::vector<std::string>{"first", "second"}));
    auto writes = s.events("file.write");
    ASSERT_EQ(writes.size(), 2u);
    EXPECT_EQ(writes[0]["frame"], start + PictureSaver::kFrames);
    EXPECT_EQ(writes[1]["frame"], start + 10 + PictureSaver::kFrames);
}

TEST(PictureSaver, AFailedOrRefusedSaveIsReportedAsNotSavedAtTheSameFrame) {
    // Each case breaks one thing: the name, the size or the folder. The size cases sit just past
    // the limits, at 0 and kMaxSide + 1.
    struct Case {
        const char* name;
        const char* file;
        int width, height;
        bool removeFolder;
    };
    const Case cases[] = {
        {"outside the folder", "../outside.png", 16, 16, false},
        {"empty name", "", 16, 16, false},
        {"no size", "picture.png", 0, 16, false},
        {"too large", "picture.png", RenderTexture::kMaxSide + 1, 1, false},
        {"no writable folder", "picture.png", 16, 16, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new stage for each case starts with an empty trace, so the counts below belong to this
        // save alone.
        PictureStage s;
        // Removed only after the stage is built, so the save meets a folder that has gone; an
        // empty name gives the path of the folder itself.
        if (c.removeFolder) nodes_test::fs::remove_all(nodes_test::fs::path(s.writablePath("")));
        Outcome o;
        const std::uint64_t start = s.engine().frame();
        s.engine().pictureSaver().save(s.layer, c.width, c.height, c.file, false, record(o, s.engine()));
        s.frames(PictureSaver::kFrames);
        ASSERT_EQ(o.saved, std::optional<bool>(false));
        // A refusal waits as long as a success. Were the callback run inside save, the frame
        // recorded would be start.
        EXPECT_EQ(o.frame, start + PictureSaver::kFrames);
        EXPECT_TRUE(s.events("file.write").empty());
        EXPECT_EQ(s.logTexts().size(), 1u);
    }
}

TEST(PictureSaver, AnEngineThatGoesWithSavesUnderWayEndsCleanly) {
    // The engine goes right after the call, one frame later, and one frame before the report is
    // due.
    for (int framesPassed : {0, 1, PictureSaver::kFrames - 1}) {
        SCOPED_TRACE(framesPassed);
        // Declared outside the inner scope, so the callback's reference would still be valid if
        // the engine ran it while being destroyed.
        bool called = false;
        {
            PictureStage s;
            s.engine().pictureSaver().save(s.layer, 64, 64, "picture.png", false, [&](bool) { called = true; });
            s.frames(framesPassed);
        }
        // A save still pending when its engine goes is dropped without a report, not reported
        // early or as failed.
        EXPECT_FALSE(called);
    }
}

}  // namespace
