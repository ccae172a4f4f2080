// The frame every step shares: what a pick and a move always do before the
// picked tool's own branch, and the tests the branches use.
#include "DragTool/LevelServices.h"
#include "HintAnimation.h"
#include "Phase1_BabyBornView.h"
#include "Phase1_BabyBornView/BabyData.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

// Routes a touch to the branch of the tool in currentTool: touchBeganAction picks it up,
// touchMoveAction tests it against the body. The branches find out whether they have arrived
// through meets and meetsZone, and end a step through finishTool, which clears currentTool so that
// later moves fall through to default.
void Phase1_BabyBornView::touchBeganAction() {
    using namespace baby;
    drag_tool::resetArrows(guideArrows, -90, {0, 20});
    Hint->HideHint();
    switch (currentTool) {
    case kSyringe: pickSyringe(); break;
    case kIodine:
    case kGel: pickBottle(currentTool); break;
    case kRedCotton:
    case kGreenCotton: pickCotton(currentTool); break;
    case kMarker: pickMarker(); break;
    case kScalpel: pickScalpel(); break;
    case kRetractor: pickRetractor(); break;
    case kScissors: pickScissors(); break;
    case kStapler: pickStapler(); break;
    default: break;
    }
}

// The hints are hidden before the zoom test, so a drag clears them even while the tool can reach
// nothing.
void Phase1_BabyBornView::touchMoveAction() {
    using namespace baby;
    Hint->HideHint();
    Hint->HideRoundHint1();
    // While the view zooms the tool moves but reaches nothing.
    if (!drag.stepMayTest()) return;
    switch (currentTool) {
    case kSyringe: moveSyringe(); break;
    case kIodine:
    case kGel: moveBottle(currentTool); break;
    case kRedCotton:
    case kGreenCotton: rubCotton(currentTool); break;
    case kMarker: moveMarker(); break;
    case kScalpel: moveScalpel(); break;
    case kRetractor: moveRetractor(); break;
    case kScissors: moveScissors(); break;
    case kStapler: moveStapler(); break;
    default: break;
    }
}

bool Phase1_BabyBornView::meets(const engine::Node* node) const {
    // Bounding boxes are in parent coordinates, so node must live in the same space as layerDummy.
    // A null node counts as not met.
    return node && layerDummy->getBoundingBox().intersectsRect(node->getBoundingBox());
}

bool Phase1_BabyBornView::meetsZone() const { return meets(targetZone); }

engine::Vec2 Phase1_BabyBornView::zoneInTray() const {
    // The zone lies in zoomLayer but the tools move in panelLayer, so a tool sent to the zone
    // needs this converted point.
    return drag_tool::convertBetween(zoomLayer, targetZone->getPosition(), panelLayer);
}

void Phase1_BabyBornView::finishTool(int n) {
    toolNo = n;
    currentTool = 0;
    ToolComplete();
}
