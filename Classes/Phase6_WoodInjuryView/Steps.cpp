// The frame every step shares: what a pick and a move always do before the
// picked tool's own branch, the retractor's gap, and the tests the branches use.
#include <algorithm>

#include "DragTool/LevelServices.h"
#include "HintAnimation.h"
#include "Phase6_WoodInjuryView.h"
#include "Phase6_WoodInjuryView/StomachData.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

void Phase6_WoodInjuryView::touchBeganAction() {
    using namespace stomach;
    drag_tool::resetArrows(arrows, -90, {0, 20});
    Hint6->HideHint();
    switch (currentTool) {
    case kInjection: pickInjection(); break;
    case kIodine: pickBottle(); break;
    case kCotton: pickCotton(); break;
    case kScalpel: pickScalpel(); break;
    case kRetractor: pickRetractor(); break;
    case kCarefulScalpel: pickCarefulScalpel(); break;
    case kForceps: pickForceps(); break;
    case kBloodCotton: pickBloodCotton(); break;
    case kStapler: pickStapler(); break;
    case kNeedle: pickNeedle(); break;
    default: break;
    }
}

void Phase6_WoodInjuryView::touchMoveAction() {
    using namespace stomach;
    Hint6->HideHint();
    Hint6->HideRoundHint1();
    // While the view zooms the tool moves but reaches nothing.
    if (!drag.stepMayTest()) return;
    switch (currentTool) {
    case kInjection: moveInjection(); break;
    case kIodine: moveBottle(); break;
    case kCotton: rubCotton(); break;
    case kScalpel: moveScalpel(); break;
    case kRetractor: moveRetractor(); break;
    case kCarefulScalpel: moveCarefulScalpel(); break;
    case kForceps: moveForceps(); break;
    case kBloodCotton: wipeBlood(); break;
    case kStapler: moveStapler(); break;
    case kNeedle: moveNeedle(); break;
    default: break;
    }
}

// ---- the retractor's gap ----

// Gap indices run 1 to 5; any other reads the nearest.
float Phase6_WoodInjuryView::gapOffset(int index) const {
    return GapOffsets[std::clamp(index, 1, stomach::kGapIndices) - 1];
}

// The first two pieces stand left of the centre by the offset, the third right of it.
void Phase6_WoodInjuryView::placeGapFlaps(int index) {
    const float off = gapOffset(index);
    gapFlaps[0]->setPositionX(gapCentre.x - off);
    gapFlaps[1]->setPositionX(gapCentre.x - off + 100);
    gapFlaps[2]->setPositionX(gapCentre.x + off);
}

// Where the hand blinks to ask for the next tap: on the first piece.
engine::Vec2 Phase6_WoodInjuryView::flapHintPoint() const {
    const engine::Sprite* f = gapFlaps[0];
    const engine::Size s = f->getContentSize();
    return {f->getPositionX() + s.width / 2.8f, f->getPositionY() - s.height / 3};
}

// ---- tests and places ----

bool Phase6_WoodInjuryView::meets(const engine::Node* node) const {
    return node && layerDummy->getBoundingBox().intersectsRect(node->getBoundingBox());
}

bool Phase6_WoodInjuryView::meetsZone() const { return meets(targetZone); }

engine::Vec2 Phase6_WoodInjuryView::zoneInTray() const {
    return drag_tool::convertBetween(zoomLayer, targetZone->getPosition(), panelLayer);
}

engine::Vec2 Phase6_WoodInjuryView::besideZone(const engine::Sprite* tool) const {
    return zoneInTray() + engine::Vec2{tool->getContentSize().width / 2, 0};
}

void Phase6_WoodInjuryView::finishTool(int n) {
    toolNo = n;
    currentTool = 0;
    ToolComplete();
}
