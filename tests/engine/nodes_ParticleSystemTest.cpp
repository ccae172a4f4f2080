// Particle systems: emission and life follow the frame clock, a stop lets the
// live particles finish, each start is reported once with its world position,
// and a seed replays a run.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <variant>
#include <vector>

#include "engine/nodes/ParticleSystem.h"
#include "engine/render/Texture.h"
#include "nodes_TestSupport.h"

using namespace engine;
using nodes_test::Stage;

namespace {

using Field = std::variant<double, std::string>;
using Fields = std::map<std::string, Field>;

// Keys come out in sorted order because Fields is a std::map. std::to_string writes plain
// decimals, so 0.1 becomes 0.100000 and even -1e30 has no exponent. Nothing is escaped, so keys
// and strings must not hold XML markup characters.
std::string plistOf(const Fields& fields) {
    std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>\n";
    for (const auto& [key, value] : fields) {
        out += "<key>" + key + "</key>";
        if (const double* d = std::get_if<double>(&value)) {
            out += "<real>" + std::to_string(*d) + "</real>\n";
        } else {
            out += "<string>" + std::get<std::string>(value) + "</string>\n";
        }
    }
    return out + "</dict></plist>\n";
}

// 60 particles of 0.5 s: 120 a second, 2 a frame. A 0.1 s burst emits for 6 frames.
Fields burst() {
    // The finish red, green and blue are left out and read as 0, so a particle drifts from white
    // towards black during its life. Tests that compare the colours of live particles have to set
    // them. With speed 0 a particle stays at the point where it was emitted.
    return {{"maxParticles", 60.0},      {"duration", 0.1},           {"emitterType", 0.0},
            {"particleLifespan", 0.5},   {"speed", 0.0},              {"startParticleSize", 8.0},
            {"finishParticleSize", 8.0}, {"startColorRed", 1.0},      {"startColorGreen", 1.0},
            {"startColorBlue", 1.0},     {"startColorAlpha", 1.0},    {"finishColorAlpha", 1.0},
            {"blendFuncSource", 770.0},  {"blendFuncDestination", 1.0}, {"textureFileName", std::string("spark.png")}};
}

// Works on its own copy, so the base fields stay as they were. A change replaces a key or adds
// one; it cannot take one away.
Fields with(Fields f, const Fields& changes) {
    for (const auto& [k, v] : changes) f[k] = v;
    return f;
}

class ParticleStage : public Stage {
public:
    // The seed decides the random draws of the whole stage, so two stages with the same seed and
    // the same steps give the same particles.
    explicit ParticleStage(std::uint32_t seed = 1) : Stage(seed) {}
    // The file is written first because create reads it. Writing a name again has no effect on an
    // engine that has already read that definition. Without a parent the system goes straight
    // under the scene.
    ParticleSystem* add(const std::string& file, const Fields& fields, Node* parent = nullptr) {
        writeAsset(file, plistOf(fields));
        ParticleSystem* ps = ParticleSystem::create(file);
        (parent ? parent : scene())->addChild(ps);
        return ps;
    }
};

}  // namespace

TEST(ParticleSystem, OneShotBurstEmitsForItsDurationThenEmptiesWhenTheLastLifeEnds) {
    ParticleStage s;
    ParticleSystem* ps = s.add("burst.plist", burst());
    EXPECT_EQ(ps->getEmissionRate(), 120);
    std::vector<std::size_t> counts;
    // counts[i] is the number after frame i + 1. Emission covers 0.1 s x 60 = 6 frames at 2 a
    // frame, hence 12 at counts[5]. The pair born on frame 1 is still there on frame 30 and gone
    // on frame 31, which is counts[30].
    for (int frame = 1; frame <= 40; ++frame) {
        s.frames(1);
        counts.push_back(ps->getParticleCount());
        if (frame == 5) {
            EXPECT_TRUE(ps->isActive());
        }
        if (frame == 6) {
            EXPECT_FALSE(ps->isActive()) << "the 0.1 s duration is reached on the sixth frame";
        }
    }
    EXPECT_EQ(counts[0], 2u);
    EXPECT_EQ(counts[5], 12u);
    EXPECT_EQ(counts[29], 12u);  // the first pair lives 30 frames
    EXPECT_EQ(counts[30], 10u);
    EXPECT_EQ(counts[34], 2u);   // the last pair, born on frame 6, goes on frame 36
    EXPECT_EQ(counts[35], 0u);
    EXPECT_TRUE(ps->isFinished());
    // Another second passes to show that a finished burst does not start again by itself.
    s.frames(60);
    EXPECT_EQ(ps->getParticleCount(), 0u);
    EXPECT_EQ(ps->getParent(), s.scene()) << "without auto-remove a finished burst stays";
}

TEST(ParticleSystem, AutoRemoveTakesAFinishedBurstOffItsParent) {
    ParticleStage s;
    ParticleSystem* ps = s.add("burst.plist", burst());
    ps->setAutoRemoveOnFinish(true);
    // Once the system is off its parent this reference is what keeps it alive, so the last check
    // can still call it. The last pair is born on frame 6 and dies on frame 36, hence 35 frames
    // and then one more.
    RefPtr<ParticleSystem> watch(ps);
    s.frames(35);
    EXPECT_EQ(ps->getParent(), s.scene());
    s.frames(1);
    EXPECT_EQ(ps->getParent(), nullptr) << "removed at the end of the frame its last particle died";
}

TEST(ParticleSystem, StopEndsEmissionAndLetsLiveParticlesFinish) {
    ParticleStage s;
    // A duration of -1 means emission has no end of its own. Speed 60 at angle 90 moves a particle
    // straight up by one unit a frame.
    ParticleSystem* ps = s.add("endless.plist", with(burst(), {{"duration", -1.0}, {"speed", 60.0}, {"angle", 90.0}}));
    s.frames(10);
    ASSERT_EQ(ps->getParticleCount(), 20u);
    // The oldest particle is at the front of the list. Its height is copied now because the next
    // frame moves it.
    float oldestY = ps->getParticles().front().pos.y;
    ps->stopSystem();
    EXPECT_FALSE(ps->isActive());
    s.frames(1);
    EXPECT_EQ(ps->getParticleCount(), 20u) << "none dies early, none is added";
    EXPECT_GT(ps->getParticles().front().pos.y, oldestY) << "they keep moving";
    // This reaches frame 40, when the last pair, born on frame 10, has lived its 30 frames. Frame
    // 11 removed nobody, since the first pair lasts until frame 31.
    s.frames(29);
    EXPECT_EQ(ps->getParticleCount(), 0u);

    // A reset takes up emission again after a stop, at the same two particles a frame.
    ps->resetSystem();
    EXPECT_TRUE(ps->isActive());
    s.frames(1);
    EXPECT_EQ(ps->getParticleCount(), 2u);
}

TEST(ParticleSystem, ReportsEachStartOnceWithItsWorldPosition) {
    struct Case {
        const char* name;
        // The system is passed by reference because each case builds its own, on or off the stage,
        // and then plays on with it.
        std::function<void(ParticleStage&, ParticleSystem*&)> play;
        std::vector<std::pair<double, double>> reported;
    };
    // The holder's place and scale turn the local (10, 20.25) into 100 + 2 x 10 = 120 and 200 + 2
    // x 20.25 = 240.5. These values are exact in binary, so the reported numbers can be compared
    // without a tolerance.
    auto build = [](ParticleStage& s, bool onStage) {
        Node* holder = Node::create();
        holder->setPosition(100, 200);
        holder->setScale(2);
        if (onStage) s.scene()->addChild(holder);
        s.writeAsset("burst.plist", plistOf(burst()));
        ParticleSystem* ps = ParticleSystem::create("burst.plist");
        ps->setPosition(10, 20.25f);
        holder->addChild(ps);
        return ps;
    };
    const Case cases[] = {
        {"created on stage", [&](ParticleStage& s, ParticleSystem*& ps) { ps = build(s, true); s.frames(30); },
         {{120, 240.5}}},
        {"restarted before its first frame",
         [&](ParticleStage& s, ParticleSystem*& ps) {
             ps = build(s, true);
             // Creation and reset both ask for a start, yet no frame has run between them, so a
             // single report is due. The report belongs to the first emitting frame and not to the
             // call.
             ps->resetSystem();
             s.frames(30);
         },
         {{120, 240.5}}},
        {"stopped before its first frame",
         [&](ParticleStage& s, ParticleSystem*& ps) {
             ps = build(s, true);
             // Stopped before any frame, the system has emitted nothing, so there is no start to
             // report.
             ps->stopSystem();
             s.frames(30);
         },
         {}},
        {"never on stage", [&](ParticleStage& s, ParticleSystem*& ps) { ps = build(s, false); s.frames(30); }, {}},
        {"restarted later, elsewhere",
         [&](ParticleStage& s, ParticleSystem*& ps) {
             ps = build(s, true);
             // The burst emits for 6 frames, so it is over by now and the reset is a true second
             // start. It is reported from the new place: local (0, 0) is the holder's own (100,
             // 200).
             s.frames(10);
             ps->setPosition(0, 0);
             ps->resetSystem();
             s.frames(10);
         },
         {{120, 240.5}, {100, 200}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleStage s;
        ParticleSystem* ps = nullptr;
        c.play(s, ps);
        auto events = s.events("particle");
        ASSERT_EQ(events.size(), c.reported.size());
        for (std::size_t i = 0; i < events.size(); ++i) {
            EXPECT_EQ(events[i]["file"], "burst.plist");
            EXPECT_EQ(events[i]["x"].get<double>(), c.reported[i].first);
            EXPECT_EQ(events[i]["y"].get<double>(), c.reported[i].second);
        }
    }
}

TEST(ParticleSystem, TheStartIsReportedOnTheFrameEmissionBegins) {
    ParticleStage s;
    ParticleSystem* ps = s.add("burst.plist", burst());
    // The frame number is taken before stepping, so the report has to carry the very next one, the
    // same frame in which the first two particles appear.
    std::uint64_t created = s.engine().frame();
    s.frames(1);
    auto events = s.events("particle");
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["frame"].get<std::uint64_t>(), created + 1);
    EXPECT_EQ(ps->getParticleCount(), 2u);
}

TEST(ParticleSystem, FreeParticlesStayWhereTheyWereEmittedRelativeOnesFollow) {
    struct Case {
        ParticleSystem::PositionType type;
        float expectedShift;
    };
    for (const Case& c : {Case{ParticleSystem::PositionType::Free, 0}, Case{ParticleSystem::PositionType::Relative, 300}}) {
        SCOPED_TRACE(c.type == ParticleSystem::PositionType::Free ? "free" : "relative");
        ParticleStage s;
        Node* carrier = Node::create();
        carrier->setPosition(100, 100);
        carrier->setRotation(90);
        s.scene()->addChild(carrier);
        ParticleSystem* ps = s.add("endless.plist", with(burst(), {{"duration", -1.0}}), carrier);
        ps->setPositionType(c.type);
        s.frames(1);
        ASSERT_EQ(ps->getParticleCount(), 2u);
        // Moved after the emission but before drawing, with no frame in between. Free particles
        // must still be drawn at x 100, relative ones at 100 + 300 = 400.
        carrier->setPosition(400, 100);
        auto quads = nodes_test::quadsOf(s.drawScene());
        ASSERT_EQ(quads.size(), 2u);
        for (const auto& q : quads) {
            // Corners 0 and 2 lie opposite each other, so their midpoint is the particle's centre
            // and holds whatever the carrier's rotation. Their distance is 8 x sqrt(2), about
            // 11.3, which is why 11 serves as the lower bound.
            Vec2 centre = (q.corner[0].position + q.corner[2].position) / 2;
            EXPECT_TRUE(centre.fuzzyEquals({100 + c.expectedShift, 100}, 1e-3f));
            EXPECT_TRUE(q.corner[0].position.distance(q.corner[2].position) > 11) << "an 8 x 8 quad";
        }
        // Emission goes on from where the system is now: a moving system leaves a trail.
        s.frames(1);
        // The newest particle is at the back of the list. It was emitted after the move, so both
        // position types must put it at the carrier's new place.
        Vec2 newest = ps->worldPositionOf(ps->getParticles().back());
        EXPECT_TRUE(newest.fuzzyEquals({400, 100}, 1e-3f));
    }
}

TEST(ParticleSystem, SameSeedSameRunOtherSeedOtherRun) {
    Fields scattered = with(burst(), {{"duration", -1.0},
                                      {"angleVariance", 180.0},
                                      {"speed", 50.0},
                                      {"speedVariance", 40.0},
                                      {"particleLifespanVariance", 0.3},
                                      {"sourcePositionVariancex", 20.0},
                                      {"startColorVarianceRed", 0.5},
                                      {"gravityy", -30.0},
                                      {"tangentialAcceleration", 10.0},
                                      {"radialAcceleration", 5.0}});
    // Each run has a stage of its own, so nothing carries over but the seed. The numbers are
    // flattened into one list and compared exactly: a replay has to make the same draws in the
    // same order, and a different number of live particles shows up as well.
    auto run = [&](std::uint32_t seed) {
        ParticleStage s(seed);
        ParticleSystem* ps = s.add("scatter.plist", scattered);
        s.frames(45);
        std::vector<float> out;
        for (const auto& p : ps->getParticles()) out.insert(out.end(), {p.pos.x, p.pos.y, p.color.r, p.size});
        return out;
    };
    auto first = run(7);
    // Two empty runs would be equal too, so the comparison below means something only if there are
    // particles.
    ASSERT_FALSE(first.empty());
    EXPECT_EQ(first, run(7));
    EXPECT_NE(first, run(8));
}

TEST(ParticleSystem, UnreadableDefinitionEmitsNothingAndLogsOnce) {
    struct Case {
        const char* name;
        const char* contents;  // null: no file
    };
    // The last case is a readable list that lacks maxParticles. The number reads as 0, so it
    // counts as a definition that emits nothing.
    const Case cases[] = {
        {"missing", nullptr},
        {"not xml", "this is not a property list"},
        {"no particles", "<plist><dict><key>duration</key><real>-1</real></dict></plist>"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ParticleStage s;
        if (c.contents) s.writeAsset("bad.plist", c.contents);
        // A level makes a burst per tap from the same file: the line still comes once.
        for (int again = 0; again < 3; ++again) ASSERT_NE(ParticleSystem::create("bad.plist"), nullptr);
        // The fourth system from the same name. Creation still gives an object and not null, so
        // callers can add it to a scene and step it as usual.
        ParticleSystem* ps = ParticleSystem::create("bad.plist");
        ASSERT_NE(ps, nullptr);
        s.scene()->addChild(ps);
        s.frames(30);
        EXPECT_EQ(ps->getParticleCount(), 0u);
        EXPECT_TRUE(s.drawScene().empty());
        auto logs = s.logTexts();
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_NE(logs[0].find("bad.plist"), std::string::npos);
        // The game's start still shows in the trace, whatever the art holds.
        EXPECT_EQ(s.events("particle").size(), 1u);
    }
}

// Equal radii keep the distance at 50, so the angle alone moves the particle. The rate is 1 / 2 s
// = 0.5 a second, which puts the second birth at frame 240, well after the checks.
TEST(ParticleSystem, RadialEmitterCirclesAtItsRadius) {
    ParticleStage s;
    ParticleSystem* ps = s.add("ring.plist", {{"maxParticles", 1.0},
                                              {"duration", -1.0},
                                              {"emitterType", 1.0},
                                              {"particleLifespan", 2.0},
                                              {"maxRadius", 50.0},
                                              {"minRadius", 50.0},
                                              {"rotatePerSecond", 90.0},
                                              {"startParticleSize", 4.0},
                                              {"finishParticleSize", -1.0}});
    // Half a particle a second: the first is born on frame 120 at angle 0, then turns for 60 frames.
    s.frames(120);
    ASSERT_EQ(ps->getParticleCount(), 1u);
    EXPECT_NEAR(ps->getParticles().front().pos.x, 50, 1e-3);
    s.frames(60);
    ASSERT_EQ(ps->getParticleCount(), 1u);
    const auto& p = ps->getParticles().front();
    // The particle was born on frame 120 with 2 s to live, and 60 frames take 1 s of that. It has
    // turned 90 degrees by then, from (50, 0) to (0, 50).
    EXPECT_NEAR(p.timeToLive, 1.0, 1e-5);
    EXPECT_NEAR(p.pos.x, 0, 1e-3);
    EXPECT_NEAR(p.pos.y, 50, 1e-3) << "a quarter turn at 90 degrees a second, counter-clockwise";
    EXPECT_FLOAT_EQ(p.size, 4) << "a finish size of -1 keeps the start size";
}

TEST(ParticleSystem, GravityBendsTheFlightFrameByFrame) {
    ParticleStage s;
    ParticleSystem* ps = s.add("throw.plist", with(burst(), {{"maxParticles", 1.0},
                                                             {"particleLifespan", 2.0},
                                                             {"duration", -1.0},
                                                             {"speed", 60.0},
                                                             {"angle", 0.0},
                                                             {"gravityy", -100.0}}));
    // One particle every 2 s; the first appears on frame 120 and then flies for 60 frames.
    s.frames(180);
    ASSERT_EQ(ps->getParticleCount(), 1u);
    const auto& p = ps->getParticles().front();
    const double dt = 1.0 / 60, k = 60;
    EXPECT_NEAR(p.pos.x, 60.0, 1e-3);
    // Each frame adds gravity to the velocity and then moves by the new velocity, so the steps add
    // up to 1 + 2 + ... + 60 = 1830 and y is -100 x 1830 / 3600, about -50.83. Moving first would
    // give 1770 and about -49.17, so the tolerance tells the two orders apart.
    EXPECT_NEAR(p.pos.y, -100 * dt * dt * k * (k + 1) / 2, 1e-3);  // velocity first, then position
}

TEST(ParticleSystem, DrawsItsPictureWithThePlistBlendOrAPlaceholder) {
    ParticleStage s;
    ParticleSystem* ps = s.add("burst.plist", burst());
    // The scale set on the node has to reach the drawn quads as well: the 8 unit size from the
    // definition comes out 4 wide.
    ps->setScale(0.5f);
    s.frames(1);
    auto quads = nodes_test::quadsOf(s.drawScene());
    ASSERT_EQ(quads.size(), 2u);
    EXPECT_EQ(quads[0].texture->getName(), "spark.png");
    EXPECT_TRUE(quads[0].texture->isPlaceholder()) << "spark.png is not among the assets";
    EXPECT_EQ(quads[0].blend, BlendFunc::additive());
    EXPECT_NEAR(quads[0].corner[1].position.x - quads[0].corner[0].position.x, 4, 1e-4) << "8 units at scale 0.5";

    ps->setVisible(false);
    EXPECT_TRUE(s.drawScene().empty());
}

TEST(ParticleSystem, BlendFactorsThatAreNotGlFactorsBlendByAlphaWithOneLine) {
    struct Case {
        double src, dst;
        BlendFunc blend;
        std::size_t lines;
    };
    // The first two pairs are kept as given and log nothing. In the others one factor is negative,
    // not whole, above the unsigned 32-bit range (5e9 against 4294967295) or no blend factor at
    // all; then the pair as a whole gives way to alpha blending, even where the other factor is
    // good.
    const Case cases[] = {
        {770, 1, BlendFunc::additive(), 0},
        {1, 771, BlendFunc::premultiplied(), 0},
        {-1, 771, BlendFunc::alpha(), 1},  // a negative factor has no unsigned value
        {770, -1e30, BlendFunc::alpha(), 1},
        {770.5, 1, BlendFunc::alpha(), 1},
        {5e9, 1, BlendFunc::alpha(), 1},
        {2, 1, BlendFunc::alpha(), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.src) + " " + std::to_string(c.dst));
        ParticleStage s;
        Fields f = with(burst(), {{"blendFuncSource", c.src}, {"blendFuncDestination", c.dst}});
        ParticleSystem* ps = s.add("blend.plist", f);
        // A second system from the same file must not add a second line.
        ParticleSystem::create("blend.plist");
        EXPECT_EQ(ps->getBlendFunc(), c.blend);
        std::vector<std::string> logs;
        // Other messages may be in the log, so just the lines about blend factors are counted.
        for (const std::string& line : s.logTexts())
            if (line.find("blend factors") != std::string::npos) logs.push_back(line);
        ASSERT_EQ(logs.size(), c.lines);
        if (c.lines) {
            EXPECT_EQ(logs[0].rfind("blend.plist has blend factors", 0), 0u) << logs[0];
        }
    }
}

TEST(ParticleSystem, NewColoursTintOnlyParticlesEmittedAfterTheChange) {
    ParticleStage s;
    // The finish colours are set to 1 so that a live particle stays pure white and can be compared
    // exactly; left out, they would make it darken. 60 particles over 2 s are 30 a second.
    ParticleSystem* ps = s.add("tinted.plist", with(burst(), {{"duration", -1.0}, {"particleLifespan", 2.0}, {"finishColorRed", 1.0},
                                                             {"finishColorGreen", 1.0}, {"finishColorBlue", 1.0}}));
    s.frames(2);
    const std::size_t before = ps->getParticleCount();
    ASSERT_GT(before, 0u);
    const Color4F blue{0, 0, 1, 1};
    ps->setStartColor(blue);
    // Both ends are changed because a particle drifts from its start colour to its end colour.
    // With the start alone in blue, the new particle would drift back towards white and its
    // deltaColor would not be 0.
    ps->setEndColor(blue);
    s.frames(2);  // 30 a second: one every other frame
    ASSERT_GT(ps->getParticleCount(), before);
    EXPECT_EQ(ps->getParticles().front().color, (Color4F{1, 1, 1, 1})) << "a live particle keeps its colour";
    const auto& fresh = ps->getParticles().back();
    EXPECT_FLOAT_EQ(fresh.color.r, 0);
    EXPECT_FLOAT_EQ(fresh.color.b, 1);
    EXPECT_FLOAT_EQ(fresh.deltaColor.r, 0) << "start and end alike: no drift";
}

TEST(ParticleSystem, ADefinitionIsReadOnceAnEngineAndAgainByTheNext) {
    const Fields longer = with(burst(), {{"duration", 2.0}});
    {
        // The inner block ends this stage, and its engine with it, before the next one is made.
        // What the first engine read must not reach the second.
        ParticleStage s;
        EXPECT_FLOAT_EQ(s.add("spark.plist", burst())->getDuration(), 0.1f);
        // Changed on disk: this engine keeps what it read.
        EXPECT_FLOAT_EQ(s.add("spark.plist", longer)->getDuration(), 0.1f);
    }
    ParticleStage next;
    EXPECT_FLOAT_EQ(next.add("spark.plist", longer)->getDuration(), 2.0f);
    // A file missing at first is looked for again.
    EXPECT_EQ(ParticleSystem::create("late.plist")->getTotalParticles(), 0);
    EXPECT_FLOAT_EQ(next.add("late.plist", longer)->getDuration(), 2.0f);
}

// The numbers are read in one walk of the definition's sorted keys: each lands
// in its own place whatever other keys lie between, a missing one reads 0.
TEST(ParticleSystem, EachNumberIsReadFromItsOwnKeyAmongOthers) {
    // Each stray sorts next to a real key or at an end of the list: durationX comes right after
    // duration, startColorBlu right before startColorBlue, a first and zz last. All hold 9, so a
    // number taken from a neighbouring key would show. finishColorAlphaX stands where the missing
    // finishColorAlpha would be, and the alpha must still read 0.
    const Fields strays = {{"a", 9.0}, {"blendFuncSourceZ", 9.0}, {"durationX", 9.0}, {"finishColorAlphaX", 9.0},
                           {"maxParticlez", 9.0}, {"startColorBlu", 9.0}, {"zz", 9.0}};
    const Fields given = {{"maxParticles", 40.0},       {"duration", 0.25},          {"emitterType", 1.0},
                          {"particleLifespan", 0.8},    {"startColorRed", 0.1},      {"startColorGreen", 0.2},
                          {"startColorBlue", 0.3},      {"startColorAlpha", 0.4},    {"finishColorRed", 0.5},
                          {"finishColorGreen", 0.6},    {"finishColorBlue", 0.7},    {"blendFuncSource", 1.0},
                          {"blendFuncDestination", 771.0}, {"textureFileName", std::string("spark.png")}};
    // The same expectations hold for both rounds, so the strays may not change a single value.
    for (bool withStrays : {false, true}) {
        SCOPED_TRACE(withStrays ? "with other keys between" : "alone");
        ParticleStage s;
        ParticleSystem* ps = s.add("numbers.plist", withStrays ? with(given, strays) : given);
        EXPECT_EQ(ps->getTotalParticles(), 40);
        EXPECT_FLOAT_EQ(ps->getDuration(), 0.25f);
        EXPECT_EQ(ps->getEmitterMode(), ParticleSystem::EmitterMode::Radius);
        // The rate is not a key of its own but follows from two others: 40 particles over a life
        // of 0.8 s make 50 a second.
        EXPECT_FLOAT_EQ(ps->getEmissionRate(), 40 / 0.8f);
        EXPECT_EQ(ps->getStartColor(), (Color4F{0.1f, 0.2f, 0.3f, 0.4f}));
        EXPECT_EQ(ps->getEndColor(), (Color4F{0.5f, 0.6f, 0.7f, 0}));  // no finishColorAlpha
        EXPECT_EQ(ps->getBlendFunc(), BlendFunc::premultiplied());
    }
}
