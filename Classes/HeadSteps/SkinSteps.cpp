// The skin steps: the injection, the iodine and its cotton, the marker, the
// two cuts and their scissors (tools 1 to 8); the gel and its cotton (20,
// 21) pour and rub as the iodine does.
#include <algorithm>

#include "DragTool/LevelServices.h"
#include "DragTool/SubPanel.h"
#include "DragTool/Tray.h"
#include "HeadSteps/Steps.h"
#include "HintAnimation.h"
#include "SettingPanel.h"
#include "SoundAction.h"
#include "engine/actions/Actions.h"
#include "engine/core/Log.h"
#include "engine/nodes/ParticleSystem.h"
#include "engine/nodes/ProgressTimer.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"

namespace head_steps {

namespace {

std::uint8_t clampOpacity(int value) { return static_cast<std::uint8_t>(std::clamp(value, 0, 255)); }

}  // namespace

// ---- 1: the injection ----

void Steps::pickInjection() {
    engine::Sprite* syringe = tool(kInjection);
    switch (tray_.state(kInjection)) {
    case 0:
        say(kInjection);
        syringe->setTexture(level_kit::numbered("InjectionOnBody%d.png", m_.chosenVariant));
        tapSound();
        arrowToZone();
        calls_.ViewZoomIn();
        break;
    case 1:
        // Armed on the head: the tap gives it. The siren and every voice stop first.
        calls_.stopRedEffect();
        level_kit::playEffect("Injection.mp3");
        tray_.setState(kInjection, drag_tool::kDone);
        syringe->setTexture(level_kit::numbered("InjectionOnBody%d_1.png", m_.chosenVariant));
        finish(kInjection);
        break;
    default: break;
    }
}

void Steps::moveInjection() {
    if (tray_.state(kInjection) != 0 || !meetsZone()) return;
    engine::Sprite* syringe = tool(kInjection);
    parkArrow(0);
    const Vec2 zone = drag_tool::convertBetween(m_.zoomLayer, zoneAt(), nullptr);
    syringe->setPosition(zone + Vec2{syringe->getContentSize().width / 2 + rules_.injectionShift, 0});
    syringe->setOpacity(drag_tool::kPlaced);
    m_.currentTool = 0;
    calls_.holdTouchOFF(1);
    m_.setting->setVisible(true);
    subPanel_.slideIn();
}

// ---- 2 and 20: the bottles ----

void Steps::pickBottle(int n) {
    say(n);
    tapSound();
    if (n == kGel) {
        if (engine::Sprite* a = arrow(0)) a->setScale(1);
        arrowToZone();
        return;
    }
    arrowToZone();
    calls_.ViewZoomIn();
}

void Steps::pour(int n) {
    if (!meetsZone()) return;
    engine::Sprite* bottle = tool(n);
    engine::Sprite* stain = m_.liquidStain;
    parkArrow(0);
    m_.setting->setVisible(true);
    bottle->setPosition(n == kGel ? rules_.gelPouredAt : rules_.iodinePouredAt);
    bottle->setOpacity(drag_tool::kPlaced);
    // The pour is this bottle's, whatever toolNo holds when it runs.
    drag_tool::tipAndPour(bottle, {0, 10}, [this, n] { startParticles(n); }, [this, n] { stopParticles(n); });

    float size = 0.5f;
    if (n == kGel) {
        // The gel grows from nothing, a little up and right of where the iodine lay.
        stain->setTexture("P3_liquid_2.png");
        stain->setScale(0);
        stain->setPosition(stain->getPosition() + rules_.gelStainShift);
        size = 0.7f;
    }
    stain->runAction(engine::Sequence::create(engine::DelayTime::create(rules_.stainWait),
                                              engine::FadeTo::create(0.1f, 255), engine::ScaleTo::create(2.5f, size),
                                              engine::CallFunc::create([this, n] {
                                                  m_.toolNo = n;
                                                  calls_.ToolComplete();
                                              })));
    m_.toolNo = n;
    m_.currentTool = 0;
    calls_.holdTouchOFF(4);
}

// ---- 3 and 21: the cottons ----

void Steps::pickCotton(int n) {
    say(n);
    if (n == kGelCotton) {
        calls_.ViewZoomIn();
        tapSound();
        if (engine::Sprite* a = arrow(0)) a->setScale(1);
        arrowToZone();
        return;
    }
    tapSound();
    arrowToZone();
    calls_.ViewZoomIn();
}

// Each move over the stain takes 5 of it into the cotton's tip; it spreads
// a little while it fades, at most once every half second.
void Steps::rub(int n) {
    if (!meetsZone()) return;
    parkArrow(0);
    if (rules_.rubHidesRing) m_.hint->HideRoundHint1();
    engine::Sprite* stain = m_.liquidStain;
    if (stain->getOpacity() < 10) return;
    calls_.playSfx("cotton rub.mp3");
    engine::Sprite* tip = tray_.cap(n);
    if (tip) tip->setOpacity(clampOpacity(tip->getOpacity() + 5));
    stain->setOpacity(clampOpacity(stain->getOpacity() - 5));
    if (stain->getOpacity() <= 15) {
        if (tip) tip->setOpacity(255);
        stain->setOpacity(0);
        stain->setScale(1);
        finish(n);
        calls_.holdTouchOFF(2);
    }
    if ((stain->getScaleX() < 1 || stain->getScaleY() < 1) && stain->getNumberOfRunningActions() == 0) {
        const float grow = n == kGelCotton ? 0.05f : 0.02f;
        stain->runAction(engine::ScaleTo::create(0.5f, stain->getScaleX() + grow, stain->getScaleY() + grow));
    }
    if (calls_.rubbed) calls_.rubbed(n);
}

// ---- 4: the marker ----

void Steps::pickMarker() {
    // Offsets of the arrows from the marks they point at, by run of marks.
    constexpr struct {
        int last;
        Vec2 offset;
    } kArrowOffsets[] = {{3, {0, 10}}, {7, {-20, 15}}, {11, {-20, 20}}, {14, {0, 0}}};
    tool(kMarker)->setTexture("MarkerUse.png");
    say(kMarker);
    tapSound();
    for (int i = 0; i < kMarks && i < static_cast<int>(m_.markerLines.size()); ++i) {
        engine::Sprite* mark = m_.markerLines[static_cast<std::size_t>(i)];
        engine::Sprite* a = arrow(i);
        if (!a || mark->getOpacity() != 0) continue;
        Vec2 offset{};
        for (const auto& run : kArrowOffsets) {
            if (i > run.last) continue;
            offset = run.offset;
            break;
        }
        a->setScale(0.5f);
        a->setPosition(mark->getPosition() + offset);
    }
}

void Steps::moveMarker() {
    int drawn = 0;
    for (int i = 0; i < kMarks && i < static_cast<int>(m_.markerLines.size()); ++i) {
        engine::Sprite* mark = m_.markerLines[static_cast<std::size_t>(i)];
        if (meets(arrow(i)) && mark->getOpacity() != 255) {
            level_kit::playEffect("Marker pen.mp3");
            parkArrow(i);
            // Shown at once as a line of no width, it grows to half size.
            mark->runAction(engine::Sequence::create(
                engine::FadeTo::create(0, 255), engine::ScaleTo::create(0, 0, 0.5f),
                engine::EaseBackOut::create(engine::ScaleTo::create(0.5f, 0.5f, 0.5f))));
        }
        // A mark started now shows from the next frame: the last one counts on the move after it.
        if (mark->getOpacity() == 255) ++drawn;
        if (drawn == kMarks) {
            if (rules_.markerRestoredWhenDone) tool(kMarker)->setTexture("Panel_Marker.png");
            finish(kMarker);
            calls_.holdTouchOFF(2);
        }
    }
}

// ---- 5 and 7: the cutters ----

void Steps::pickCutter(int n) {
    if (n == kSecondCutter && rules_.secondCutterSoundFirst) {
        tapSound();
        say(n);
    } else {
        say(n);
        tapSound();
    }
    arrowToZone();
    if (m_.cutterArmed) cutStroke(n);
}

void Steps::moveCutter(int n) {
    // The first cutter's looks are ready on the sub-panel when it lands.
    if (n == kFirstCutter) calls_.setSubPanelTexture(SubPanelCutter3);
    if (tray_.state(n) != 0 || !meetsZone()) return;
    engine::Sprite* cutter = tool(n);
    const CutterRules& r = rules_.cutters[n == kFirstCutter ? 0 : 1];
    const engine::Size size = cutter->getContentSize();
    parkArrow(0);
    if (r.turns) cutter->setRotation(10);
    cutter->setPosition(r.laidAt + Vec2{size.width / 2, -size.height / 2});
    m_.currentTool = 0;
    calls_.holdTouchOFF(1);
    m_.cutterArmed = true;
    m_.setting->setVisible(true);
    if (n == kFirstCutter) {
        // Not tapped until the sub-panel has armed it.
        cutter->setOpacity(drag_tool::kPlaced);
        subPanel_.slideIn();
    } else {
        const HintPath& h = rules_.secondCutterHint;
        m_.hint->OneWayHintAnimation(h.delay, h.from.x, h.from.y, h.to.x, h.to.y, 100000, 1);
    }
    m_.targetZone->setPosition(level_kit::kParked);
}

// One tap of a laid cutter: it bleeds, slides along the next stroke and fills
// that stroke's line; the fourth ends the cut.
void Steps::cutStroke(int n) {
    m_.currentTool = 0;
    ++m_.TapCounter;
    engine::log("TapCounter = %d ", m_.TapCounter);
    calls_.holdTouchOFF(0.6f);
    const int k = m_.TapCounter;
    if (k < 1 || k > kCutLines) return;
    engine::Sprite* cutter = tool(n);
    const CutterRules& r = rules_.cutters[n == kFirstCutter ? 0 : 1];
    const Stroke& stroke = r.strokes[k - 1];

    engine::ParticleSystem* blood = level_kit::makeParticles("Blood_Fountain.plist");
    blood->setScale(0.5f);
    // The tray's own cutter bleeds near its top; a chosen look further down.
    const float h = cutter->getContentSize().height;
    blood->setPosition(30, m_.chosenVariant == 1 ? h - 10 : h - 70);
    cutter->addChild(blood, -1);

    level_->runAction(engine::Sequence::create(engine::DelayTime::create(k == kCutLines ? 0.2f : 0.1f),
                                               SoundAction::create("liquid suck.mp3", 3.0f, 0)));
    if (k < kCutLines)
        m_.hint->OneWayHintAnimation(stroke.next.delay, stroke.next.from.x, stroke.next.from.y, stroke.next.to.x,
                                     stroke.next.to.y, 100000, 1);
    cutter->runAction(
        engine::Sequence::create(engine::MoveTo::create(0.25f, stroke.a), engine::MoveTo::create(0.25f, stroke.b)));

    if (static_cast<std::size_t>(k - 1) < m_.cutLines.size()) {
        engine::ProgressTimer* line = m_.cutLines[static_cast<std::size_t>(k - 1)];
        if (r.lineLift != 0) line->setPositionY(line->getPositionY() + r.lineLift);
        const float at = line->getPercentage();
        engine::FiniteAction* fill = engine::ProgressFromTo::create(0.5f, at, at + 100);
        if (k == kCutLines && rules_.lastLineWait > 0)
            line->runAction(engine::Sequence::create(engine::DelayTime::create(rules_.lastLineWait), fill));
        else
            line->runAction(fill);
    }
    if (k != kCutLines) return;

    m_.toolNo = n;
    scheduleToolComplete(0.6f);
    auto showAfterHalfASecond = [](engine::Sprite* skin, const char* last) {
        skin->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::FadeTo::create(0, 255),
                                                 level_kit::frames({"SkinPart1.png", last}, 1.0f)));
    };
    auto goAfterHalfASecond = [](engine::Node* node) {
        node->runAction(engine::Sequence::create(engine::DelayTime::create(0.5f), engine::FadeTo::create(0, 0)));
    };
    if (n == kFirstCutter) {
        m_.cutterArmed = false;
        m_.TapCounter = 0;
        showAfterHalfASecond(m_.firstSkin, "SkinPart2.png");
        for (engine::Sprite* mark : m_.markerLines) goAfterHalfASecond(mark);
    } else {
        showAfterHalfASecond(m_.secondSkin, "Cut_part2.png");
        m_.openedPart->setOpacity(255);
        for (engine::ProgressTimer* line : m_.cutLines) goAfterHalfASecond(line);
    }
}

// ---- 6 and 8: the scissors ----

void Steps::pickScissors(int n) {
    say(n);
    tapSound();
    arrowToZone();
}

// The scissors close on the cut and lift its skin away with them.
void Steps::moveScissors(int n) {
    if (!meetsZone()) return;
    engine::Sprite* scissors = tool(n);
    parkArrow(0);
    scissors->runAction(engine::MoveTo::create(0.3f, zoneAt() - Vec2{50, 250}));
    m_.toolNo = n;
    m_.currentTool = 0;
    scissors->setOpacity(drag_tool::kPlaced);
    scissors->setTexture("V3_Scissor_close.png");
    const engine::Size size = scissors->getContentSize();

    auto lift = [&](engine::Sprite*& skin, const char* picture, float below) {
        skin->removeFromParent();
        skin = level_kit::makeSprite(picture);
        skin->setPosition(size.width / 2, size.height - below);
        scissors->addChild(skin, -1);
    };
    if (n == kFirstScissors) {
        m_.secondSkin->setOpacity(255);
        lift(m_.firstSkin, "SkinPart2.png", 13);
        // The lines are drawn again by the second cut, above the second skin.
        for (engine::ProgressTimer* line : m_.cutLines) {
            line->setPercentage(0);
            m_.zoomLayer->reorderChild(line, 51);
        }
    } else {
        m_.openedPart->setOpacity(255);
        lift(m_.secondSkin, "Cut_part2.png", 70);
    }
    calls_.ToolComplete();
}

}  // namespace head_steps
