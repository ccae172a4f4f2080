// The move steps of the opening: the injection, the iodine pour, the cotton
// rub, the marker's dots, the cut along the pins, the claw's placing, the
// cutting drill and the plate (tools 1 to 8), and the frame every step shares.
// The tip meets a sprite when their boxes, both in zoomLayer's space, meet.
#include <algorithm>

#include "DragTool/LevelServices.h"
#include "HintAnimation.h"
#include "Phase7_ShoulderView.h"
#include "Phase7_ShoulderView/ShoulderData.h"
#include "SoundAction.h"
#include "engine/actions/Actions.h"
#include "engine/core/Ref.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

void Phase7_ShoulderView::touchMoveAction() {
    using namespace shoulder;
    Hint7->HideHint();
    Hint7->HideRoundHint1();
    // While the view zooms the tool moves but reaches nothing.
    if (!drag.stepMayTest()) return;
    const int tool = currentTool;
    if (tool >= kFirstScrew && tool <= kLastScrew) {
        seatScrew();
        return;
    }
    switch (tool) {
    case kInjection: moveInjection(); break;
    case kBottle: moveBottle(); break;
    case kCotton: rubCotton(); break;
    case kMarker: moveMarker(); break;
    case kCutter: moveCutter(); break;
    case kClaw: moveClaw(); break;
    case kCuttingDrill: moveCuttingDrill(); break;
    case kPlate: movePlate(); break;
    case kScrewDrill: tightenScrew(); break;
    case kNeedle: stitch(); break;
    default: break;
    }
}

bool Phase7_ShoulderView::meets(const engine::Node* node) const {
    return node && layerDummy->getBoundingBox().intersectsRect(node->getBoundingBox());
}

bool Phase7_ShoulderView::meetsZone() const { return meets(targetZone); }

engine::Vec2 Phase7_ShoulderView::zoneInWorld() const { return zoomLayer->convertToWorldSpace(targetZone->getPosition()); }

// Laid on the body, a tool's left edge is on the zone.
void Phase7_ShoulderView::placeAtZone(engine::Sprite* tool) {
    tool->setPosition(zoneInWorld() + engine::Vec2{tool->getContentSize().width / 2, 0});
}

void Phase7_ShoulderView::park(engine::Node* node) const {
    if (node) node->setPosition(level_kit::kParked);
}

void Phase7_ShoulderView::finishTool(int n) {
    toolNo = n;
    currentTool = 0;
    ToolComplete();
}

// ---- 1: the injection ----

void Phase7_ShoulderView::moveInjection() {
    using namespace shoulder;
    if (!meetsZone()) return;
    engine::Sprite* injection = tray.tool(kInjection);
    drag_tool::parkArrow(arrows[0]);
    placeAtZone(injection);
    injection->setRotation(-40);
    injection->setOpacity(drag_tool::kPlaced);
    currentTool = 0;
    holdTouchOFF(1.0f);
    subPanelControl.slideIn();
}

// ---- 2: the red bottle pours by itself ----

void Phase7_ShoulderView::moveBottle() {
    using namespace shoulder;
    if (!meetsZone()) return;
    engine::Sprite* bottle = tray.tool(kBottle);
    drag_tool::parkArrow(arrows[0]);
    bottle->setPosition(kPouredBottleAt);
    bottle->setOpacity(drag_tool::kPlaced);
    bottle->runAction(engine::Sequence::create(
        engine::RotateTo::create(0.7f, -85), engine::CallFunc::create([this] { startParticles(); }),
        engine::MoveBy::create(2.5f, {0, 100}), engine::CallFunc::create([this] { stopParticles(); }),
        engine::RotateTo::create(0.5f, 0)));
    bottle->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.7f), SoundAction::create("liquid Drop.mp3", 2.7f, 0)));
    stain->runAction(engine::Sequence::create(engine::DelayTime::create(0.7f), engine::FadeTo::create(0.1f, 255),
                                              engine::ScaleTo::create(2.5f, 0.7f),
                                              engine::CallFunc::create([this] { ToolComplete(); })));
    // The pour runs only while toolNo names the bottle.
    toolNo = kBottle;
    currentTool = 0;
    holdTouchOFF(4.0f);
}

// ---- 3: the cotton rubs the stain away ----

void Phase7_ShoulderView::rubCotton() {
    using namespace shoulder;
    const engine::Vec2 at = stain->getPosition();
    const engine::Rect square{at.x - 100, at.y - 100, 200, 200};
    if (!layerDummy->getBoundingBox().intersectsRect(square) || stain->getOpacity() < 10) return;
    playSfx("cotton rub.mp3");
    if (drag_tool::rubAway(stain, tray.cap(kCotton))) {
        finishTool(kCotton);
        holdTouchOFF(2.0f);
    }
}

// ---- 4: the marker touches the five dots ----

void Phase7_ShoulderView::moveMarker() {
    using namespace shoulder;
    int drawn = 0;
    for (int i = 0; i < kDots; ++i) {
        engine::Sprite* dot = markDots[i];
        if (meets(dot) && dot->getOpacity() != 255) {
            level_kit::playEffect("Marker pen.mp3");
            drag_tool::parkArrow(arrows[i]);
            drag_tool::drawLine(dot);  // from its left end
        }
        // A dot started in this move shows from the next frame, so it counts on the move after.
        if (dot->getOpacity() == 255) ++drawn;
    }
    if (drawn < kDots) return;
    finishTool(kMarker);
    holdTouchOFF(2.0f);
}

// ---- 5: the cutter follows the zone from pin to pin ----

void Phase7_ShoulderView::moveCutter() {
    using namespace shoulder;
    if (!meetsZone()) return;
    engine::Sprite* cutter = tray.tool(kCutter);
    const int state = tray.state(kCutter);
    if (state == 0) {
        drag_tool::parkArrow(arrows[0]);
        placeAtZone(cutter);
        cutter->setPositionY(cutter->getPositionY() - 150);
        cutter->setOpacity(drag_tool::kPlaced);
        currentTool = 0;
        holdTouchOFF(1.0f);
        subPanelControl.slideIn();
        return;
    }
    if (state != 1) return;

    const engine::Rect zone = targetZone->getBoundingBox();
    for (int j = 0; j < kPins; ++j) {
        if (!stitchPins[j]->getBoundingBox().intersectsRect(zone)) continue;
        stitchPins[j]->setOpacity(1);  // cut, still unseen
        drag_tool::parkArrow(arrows[j]);
    }
    // The zone hops pin to pin; a hit during a hop only marks pins.
    if (targetZone->getNumberOfRunningActions() > 0 || stepCounter < 0 || stepCounter >= kPins) return;
    playSfx("Knife.mp3");
    drag_tool::spurtBlood(zoomLayer, targetZone->getPosition(), 5);
    targetZone->runAction(engine::MoveTo::create(0.3f, stitchPins[stepCounter]->getPosition()));
    cutLine->runAction(engine::ProgressFromTo::create(0.3f, cutLine->getPercentage(), cutPercents[stepCounter]));
    ++stepCounter;

    if (stepCounter < kPins) return;
    cutLine->stopAllActions();
    cutLine->runAction(engine::ProgressFromTo::create(0.1f, cutLine->getPercentage(), 100));
    stepCounter = 0;
    finishTool(kCutter);
    for (engine::Sprite* dot : std::span(markDots).first(kDots)) dot->setOpacity(0);
}

// ---- 6: the claw laid in the cut ----

void Phase7_ShoulderView::moveClaw() {
    using namespace shoulder;
    if (tray.state(kClaw) != 0 || !meetsZone()) return;
    tray.setState(kClaw, 1);
    drag_tool::parkArrow(arrows[0]);

    // From here on the claw is an unseen tap area; its hooks show in the wound.
    engine::Sprite* claw = tray.tool(kClaw);
    claw->setPosition(kClawTapAt);
    claw->setOpacity(255);
    claw->setVisible(false);
    for (engine::Sprite* part : std::span(clawParts).first(3)) part->setOpacity(255);
    clawParts[1]->setPosition(clawPointsA[0]);
    clawParts[2]->setPosition(clawPointsB[0]);

    park(cutLine);
    woundImage->setOpacity(255);
    stepCounter = 1;
    currentTool = 0;
    holdTouchOFF(1.0f);
    Hint7->BlinkHint(kClawTapHand, 0.5f);
    progressBar->setPercentage(0);
    moveProgressFrame(kProgressShown, true);
}

// ---- 7: the cutting drill frees the cracked bone by itself ----

void Phase7_ShoulderView::moveCuttingDrill() {
    using namespace shoulder;
    if (!meetsZone()) return;
    engine::Sprite* drill = tray.tool(kCuttingDrill);
    holdTouchOFF(5.0f);
    drag_tool::parkArrow(arrows[0]);
    drill->setRotation(50);
    drill->setPosition(kCuttingDrillAt);

    engine::FiniteAction* stroke = engine::Sequence::create(engine::MoveTo::create(0.5f, kCuttingDrillStroke[0]),
                                                            engine::MoveTo::create(0.5f, kCuttingDrillStroke[1]));
    engine::Animation* spin = engine::Animation::create();
    for (int pass = 0; pass < 10; ++pass)
        for (const char* frame : {"P7_Drill_2.png", "P7_Drill_3.png", "P7_Drill_4.png"}) spin->addSpriteFrameWithFile(frame);
    spin->addSpriteFrameWithFile("P7_Drill_1.png");
    spin->setDelayPerUnit(0.1f);
    drill->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::Repeat::create(stroke, 3), engine::Animate::create(spin)),
        engine::RotateTo::create(0.2f, 0), engine::CallFunc::create([this] { ToolComplete(); })));
    drill->runAction(engine::Sequence::create(SoundAction::create("Drill Cutter.mp3", 1.5f, 0),
                                              SoundAction::create("Drill Cutter.mp3", 1.6f, 0)));

    // The bone keeps its position numbers in the tray layer, above the drill.
    engine::RefPtr<engine::Sprite> bone(crackedBone);
    crackedBone->removeFromParentAndCleanup(false);
    panelLayer->addChild(crackedBone, drill->getLocalZOrder() + 1);
    engine::FiniteAction* shake =
        engine::Sequence::create(engine::MoveBy::create(0.1f, {1, 0.5f}), engine::MoveBy::create(0.1f, {-1, -0.5f}));
    crackedBone->runAction(engine::Repeat::create(shake, 14));

    toolNo = kCuttingDrill;
    currentTool = 0;
}

// ---- 8: the plate laid on the bone ----

void Phase7_ShoulderView::movePlate() {
    using namespace shoulder;
    if (!meetsZone()) return;
    engine::Sprite* plate = tray.tool(kPlate);
    level_kit::playEffect("Clamp put.mp3");
    tray.setState(kPlate, 1);
    holdTouchOFF(3.0f);
    drag_tool::parkArrow(arrows[0]);
    park(targetZone);

    engine::RefPtr<engine::Sprite> keep(plate);
    plate->removeFromParentAndCleanup(true);
    zoomLayer->addChild(plate);
    plate->setPosition(kPlateAt);
    plate->setRotation(-10);
    plate->setOpacity(drag_tool::kPlaced);
    plate->runAction(
        engine::Sequence::create(engine::DelayTime::create(0.2f), engine::CallFunc::create([this] { ToolComplete(); })));
    toolNo = kPlate;
    currentTool = 0;
}
