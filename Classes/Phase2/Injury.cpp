// Everything on the knee that the skin and closing steps act on, built once
// and out of sight: puddles at scale 0, stopped pours, hidden dots, the wound
// reveal at 0 percent. Hidden sprites keep their boxes, which the mark, tongs
// and stitch steps hit-test.
#include "Phase2.h"
#include "Phase2/KneeSupport.h"
#include "engine/nodes/ProgressTimer.h"

namespace {
using engine::Vec2;

// From the top downwards, the reverse of the stitches, about 78 units apart.
constexpr Vec2 kMarkPoints[Phase2::kMarks] = {
    {363, 756}, {367, 677}, {372, 598}, {377, 518}, {379, 439}, {384, 364}, {388, 286},
};

// From the lower end of the wound upwards.
constexpr Vec2 kStitchPoints[Phase2::kStitches] = {
    {385, 281}, {382, 308}, {378, 339}, {378, 367}, {378, 399}, {380, 423}, {377, 452}, {376, 481},
    {372, 507}, {375, 540}, {372, 569}, {372, 596}, {370, 623}, {367, 656}, {366, 692},
};

// The caller adds the sprite to a layer, and the place is read in that layer's coordinates.
engine::Sprite* hiddenSprite(const std::string& file, Vec2 place) {
    engine::Sprite* sprite = knee::makeSprite(file);
    sprite->setPosition(place);
    sprite->setVisible(false);
    return sprite;
}

// The midpoint is the edge the bar grows from and the rate picks the axis: {0, 1} fills
// vertically, {1, 0} horizontally. At 0 percent nothing is drawn, even while the bar is visible.
engine::ProgressTimer* barOver(const char* file, Vec2 midpoint, Vec2 rate) {
    engine::ProgressTimer* bar = engine::ProgressTimer::create(engine::Sprite::create(file));
    bar->setType(engine::ProgressTimer::Type::Bar);
    bar->setMidpoint(midpoint);
    bar->setBarChangeRate(rate);
    bar->setPercentage(0);
    return bar;
}

// Uses the mean of both factors so the pour keeps its shape: 1.2 and 1.0 give 1.1.
engine::ParticleSystem* stoppedPour(const char* file, Vec2 place) {
    engine::ParticleSystem* pour = knee::makeParticles(file);
    pour->setScale((knee::sx() + knee::sy()) / 2);
    pour->setPosition(place);
    pour->setRotation(-90);
    pour->stopSystem();
    return pour;
}
}  // namespace

// Needs zoomLayer to exist. Most parts go there at orders 2 to 6, while the pours and the bone
// piece go on this layer at 22.
void Phase2::Create_Injury() {
    gelLiquid = knee::makeSprite("Ph2_Liquid.png");
    gelLiquid->setPosition(knee::at(380, 518));
    gelLiquid->setScale(0);
    zoomLayer->addChild(gelLiquid, 2);

    creamLiquid = knee::makeSprite("Ph2_Liquid_blue.png");
    creamLiquid->setPosition(knee::at(380, 518));
    creamLiquid->setScale(0);
    zoomLayer->addChild(creamLiquid, 6);

    // The gel pours from 10 units further right, added after the factor.
    gelParticles = stoppedPour("RedLiquid.plist", {434 * knee::sx() + 10, 680 * knee::sy()});
    addChild(gelParticles, 22);
    creamParticles = stoppedPour("GreenLiquid.plist", knee::at(434, 680));
    addChild(creamParticles, 22);

    // The placed points are kept because the mark hints aim their arrows at them too.
    for (int i = 0; i < kMarks; ++i) markPoints[i] = knee::at(kMarkPoints[i].x, kMarkPoints[i].y);
    for (int i = 0; i < kMarks; ++i) {
        markDots[i] = hiddenSprite("Ph2_marker_Single.png", markPoints[i]);
        zoomLayer->addChild(markDots[i], 2);
    }

    // Grows from the top edge down, uncovering the wound along the cut.
    WoundReveal = barOver("Ph2_injury1.png", {0.5f, 1}, {0, 1});
    WoundReveal->setPosition(knee::at(370, 514));
    zoomLayer->addChild(WoundReveal, 3);

    // Shows the same picture as the reveal, but whole; the closing steps swap its texture as the
    // wound shuts.
    woundSprite = hiddenSprite("Ph2_injury1.png", knee::at(370, 509));
    zoomLayer->addChild(woundSprite, 3);

    for (int i = 0; i < kInjuryDiffs; ++i) {
        // File numbers run one ahead of the index, so injuryDiffs[6] loads Ph2_Injury_Diff_7.png.
        injuryDiffs[i] = hiddenSprite(knee::numbered("Ph2_Injury_Diff_%d.png", i + 1), knee::at(380, 505));
        zoomLayer->addChild(injuryDiffs[i], 4);
    }

    constexpr const char* kTongs[3] = {"Ph2_Plucker_Move_1.png", "Ph2_Plucker_Move_2.png", "Ph2_Plucker_Move_3.png"};
    constexpr Vec2 kTongsPlaces[3] = {{455, 225}, {492, 216}, {413, 216}};
    for (int i = 0; i < 3; ++i) {
        tongsTargets[i] = hiddenSprite(kTongs[i], knee::at(kTongsPlaces[i].x, kTongsPlaces[i].y));
        // The places above therefore mark the bottom middle of each sprite.
        tongsTargets[i]->setAnchorPoint({0.5f, 0});
        zoomLayer->addChild(tongsTargets[i], 4);
    }

    progressBack = hiddenSprite("Ph2_Progress_Top_Back.png", knee::at(391, 863));
    zoomLayer->addChild(progressBack, 5);

    // Fills from the left. Each closing tap adds 25, so four taps make 100.
    progressBar = barOver("Ph2_Progress_Top_Fill.png", {0, 1}, {1, 0});
    progressBar->setPosition(knee::at(391, 863));
    progressBar->setVisible(false);
    zoomLayer->addChild(progressBar, 6);

    bonePiece = hiddenSprite("Ph2_Injury_Diff_6.png", knee::at(402, 505));
    addChild(bonePiece, 22);
    // This second reference keeps the piece alive when tweezerMoved() takes it off this layer.
    bonePieceHold = bonePiece;

    for (int i = 0; i < kStitches; ++i) {
        stitches[i] = knee::makeSprite("Ph2_Stiches.png");
        // Hidden but at full opacity, which needleMoved() reads as not yet sewn; it sets 254 once
        // the stitch is in.
        stitches[i]->setVisible(false);
        zoomLayer->addChild(stitches[i], 5);
    }
    for (int i = 0; i < kStitches; ++i) stitches[i]->setPosition(knee::at(kStitchPoints[i].x, kStitchPoints[i].y));
}

// Stops both without asking which one runs. Drops already in the air live out their time.
void Phase2::stop_liquid() {
    gelParticles->stopSystem();
    creamParticles->stopSystem();
}
