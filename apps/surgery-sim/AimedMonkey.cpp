#include "AimedMonkey.h"

#include <algorithm>
#include <cmath>

#include "LevelReach.h"
#include "LevelWay.h"
#include "Classes/HintAnimation.h"
#include "Classes/SettingPanel.h"
#include "Classes/TipProbe.h"
#include "engine/Engine.h"
#include "engine/nodes/Scene.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/scenes/SceneManager.h"

namespace sim {

namespace {

constexpr float kWidth = 768, kHeight = 1024;
constexpr double kFrame = 1.0 / 60;
// A rub turns once every half second, as the script's rub does.
constexpr long kFramesPerTurn = 30;
// Aimed points keep one decimal, so written events read plainly.
double tenth(float v) { return std::round(v * 10.0) / 10.0; }

engine::Vec2 onScreen(engine::Vec2 p) {
    return {std::clamp(p.x, 0.0f, kWidth - 1), std::clamp(p.y, 0.0f, kHeight - 1)};
}

// The level's latest word on where the held tool's tip is (TipProbe).
struct ReportedTip {
    std::string picture;
    engine::Vec2 at;  // in the picture, as fractions of its size
    unsigned long count = 0;
};
ReportedTip& reportedTip() {
    static ReportedTip tip;
    return tip;
}

}  // namespace

// One finger's path as script commands, a frame at a time.
struct AimedMonkey::Stroke {
    std::vector<Command>& out;
    int line;
    engine::Vec2 finger;

    void add(CommandKind kind, std::vector<double> numbers = {}) {
        out.push_back({kind, line, std::move(numbers), {}, {}, false, {}});
    }
    void at(CommandKind kind, engine::Vec2 p) {
        finger = onScreen(p);
        add(kind, {tenth(finger.x), tenth(finger.y)});
    }
    void down(engine::Vec2 p) { at(CommandKind::Down, p); }
    void moveTo(engine::Vec2 to, long frames) {
        const engine::Vec2 from = finger;
        for (long i = 1; i <= frames; ++i) {
            add(CommandKind::Wait, {kFrame});
            const float f = static_cast<float>(i) / static_cast<float>(frames);
            at(CommandKind::Move, {from.x + (to.x - from.x) * f, from.y + (to.y - from.y) * f});
        }
    }
    void rub(float radius, long frames) {
        const engine::Vec2 centre = finger;
        for (long i = 1; i <= frames; ++i) {
            add(CommandKind::Wait, {kFrame});
            const double a = 2 * M_PI * static_cast<double>(i) / kFramesPerTurn;
            at(CommandKind::Move, {centre.x + radius * static_cast<float>(std::cos(a)),
                                   centre.y + radius * static_cast<float>(std::sin(a))});
        }
        finger = centre;
    }
    // Back and forth along a line through the finger, as a wipe goes.
    void scrub(engine::Vec2 reach, long frames) {
        const engine::Vec2 centre = finger;
        for (long i = 1; i <= frames; ++i) {
            add(CommandKind::Wait, {kFrame});
            const float f = static_cast<float>(std::sin(2 * M_PI * static_cast<double>(i) / kFramesPerTurn));
            at(CommandKind::Move, {centre.x + reach.x * f, centre.y + reach.y * f});
        }
        finger = centre;
    }
    void hold(long frames) { add(CommandKind::Wait, {static_cast<double>(frames) * kFrame}); }
    void up() { at(CommandKind::Up, finger); }
};

AimedMonkey::AimedMonkey(std::uint32_t seed, engine::Engine& engine, int level)
    : engine_(engine), level_(level), dice_(seed ^ 0x61696d), blind_(seed) {
    reportedTip() = {};
    TipProbe::watch([](const std::string& picture, engine::Vec2 at) {
        ReportedTip& tip = reportedTip();
        tip.picture = picture;
        tip.at = at;
        ++tip.count;
    });
}

AimedMonkey::~AimedMonkey() { TipProbe::watch(nullptr); }

engine::Vec2 AimedMonkey::pointIn(const engine::Rect& box) {
    // Mostly near the middle, where a child aims.
    auto along = [&](float lo, float size) {
        const float f = (static_cast<float>(dice_.below(1001)) / 1000.0f + 0.5f) / 2;
        return lo + size * (dice_.below(3) == 0 ? static_cast<float>(dice_.below(1001)) / 1000.0f : f);
    };
    return onScreen({along(box.getMinX(), box.size.width), along(box.getMinY(), box.size.height)});
}

engine::Vec2 AimedMonkey::near(engine::Vec2 p, std::uint32_t spread) {
    const float dx = static_cast<float>(dice_.between(0, 2 * spread)) - static_cast<float>(spread);
    const float dy = static_cast<float>(dice_.between(0, 2 * spread)) - static_cast<float>(spread);
    return onScreen({p.x + dx, p.y + dy});
}

engine::Vec2 AimedMonkey::anywhere() {
    return {static_cast<float>(dice_.below(static_cast<std::uint32_t>(kWidth))),
            static_cast<float>(dice_.below(static_cast<std::uint32_t>(kHeight)))};
}

const engine::Rect* AimedMonkey::pick(const std::vector<engine::Rect>& boxes) {
    if (boxes.empty()) return nullptr;
    return &boxes[dice_.below(static_cast<std::uint32_t>(boxes.size()))];
}

const engine::Rect* AimedMonkey::pickMark(const std::vector<engine::Rect>& marks) {
    // Mostly a small one: a dot, a pin, an arrow, rather than a zone under the whole arm.
    constexpr float kSmall = 64;
    std::vector<const engine::Rect*> small;
    for (const engine::Rect& r : marks)
        if (r.size.width <= kSmall && r.size.height <= kSmall) small.push_back(&r);
    if (!small.empty() && dice_.below(4) != 0) return small[dice_.below(static_cast<std::uint32_t>(small.size()))];
    return pick(marks);
}

void AimedMonkey::finish(Stroke& s) {
    const std::uint32_t roll = dice_.below(100);
    if (roll < 25) {
        s.rub(static_cast<float>(dice_.between(8, 60)), dice_.between(20, 420));
    } else if (roll < 45) {
        const double a = M_PI * dice_.below(180) / 180;
        const float reach = static_cast<float>(dice_.between(10, 80));
        s.scrub({reach * static_cast<float>(std::cos(a)), reach * static_cast<float>(std::sin(a))},
                dice_.between(20, 420));
    } else if (roll < 65) {
        s.hold(dice_.between(10, 240));
    }
    s.up();
}

engine::Vec2 AimedMonkey::dragEnd(const TouchTargets& t) {
    const std::uint32_t roll = dice_.below(100);
    if (roll < 40) {
        if (const engine::Rect* box = pick(t.unseen)) return near({box->getMidX(), box->getMidY()}, 60);
    } else if (roll < 60) {
        if (t.hint) return near(t.hint->end, 40);
        if (t.rub) return near(*t.rub, 40);
    } else if (roll < 80) {
        if (const engine::Rect* box = pick(t.sprites)) return pointIn(*box);
    }
    return anywhere();
}

void AimedMonkey::followHint(const TouchTargets& t, std::vector<Command>& out) {
    Stroke s{out, line_, {}};
    if (t.hint->drag) {
        s.down(near(t.hint->start, 12));
        s.moveTo(near(t.hint->end, 12), dice_.between(15, 90));
        finish(s);
        return;
    }
    const std::uint32_t roll = dice_.below(100);
    if (roll < 30 && !t.offered.empty()) {
        s.down(pointIn(*pick(t.offered)));
        s.moveTo(near(t.hint->start, 15), dice_.between(15, 90));
        finish(s);
    } else if (roll < 80) {
        // A spot to tap may want a few taps, as tongs open and close; the
        // hand may move on after each.
        s.at(CommandKind::Tap, near(t.hint->start, 8));
        if (dice_.below(2)) tapsLeft_ = static_cast<int>(dice_.between(1, 7));
    } else {
        s.down(near(t.hint->start, 10));
        s.hold(dice_.between(10, 120));
        s.up();
    }
}

void AimedMonkey::dragTool(const TouchTargets& t, std::vector<Command>& out) {
    Stroke s{out, line_, {}};
    const engine::Rect* from = dice_.below(100) < 75 ? pick(t.offered) : nullptr;
    if (!from) from = pick(t.sprites);
    s.down(from ? pointIn(*from) : anywhere());
    s.moveTo(dragEnd(t), dice_.between(10, 90));
    finish(s);
}

std::vector<std::pair<const void*, AimedMonkey::Place>> AimedMonkey::places() const {
    std::vector<std::pair<const void*, Place>> out;
    engine::Scene* scene = engine_.sceneManager().getRunningScene();
    if (!scene) return out;
    // A report made since the last look is about the tool in hand now.
    const ReportedTip& reported = reportedTip();
    const bool fresh = reported.count != tipsSeen_;
    auto walk = [&](auto& self, engine::Node* node, bool seen) -> void {
        if (dynamic_cast<HintAnimation*>(node) || dynamic_cast<SettingPanel*>(node)) return;
        seen = seen && node->isVisible();
        if (engine::Node* parent = node->getParent()) {
            const engine::AffineTransform toWorld = parent->getNodeToWorldTransform();
            Place place{toWorld.apply(node->getPosition()), toWorld.apply(node->getBoundingBox()),
                        seen && node->getOpacity() > 0, {}};
            auto* sprite = dynamic_cast<engine::Sprite*>(node);
            if (fresh && sprite && sprite->getTexture() && sprite->getTexture()->getName() == reported.picture) {
                const engine::Size size = sprite->getContentSize();
                place.tip = node->getNodeToWorldTransform().apply(
                    engine::Vec2{reported.at.x * size.width, reported.at.y * size.height});
            }
            out.push_back({node, place});
        }
        for (engine::Node* child : node->getChildren()) self(self, child, seen);
    };
    walk(walk, scene, true);
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

void AimedMonkey::startSteer(const TouchTargets& t, std::vector<Command>& out) {
    Steer st;
    const engine::Rect* from = pick(t.offered);
    const std::uint32_t hinted = dice_.below(100);
    if (t.hint && t.hint->drag && hinted < 40) {
        st.finger = near(t.hint->start, 10);
        st.goal = {t.hint->end, false};
    } else if (t.hint && t.hint->drag && hinted < 70) {
        // Along the hint's path with the tip, as a cut or a stroke goes.
        st.finger = from ? pointIn(*from) : near(t.hint->start, 10);
        st.goal = {t.hint->start, true};
        st.then = Goal{t.hint->end, true};
    } else {
        // Mostly a tool offered; now and then a press on a spot the level
        // hit-tests unseen, where a wire's end or a hidden handle is taken.
        const engine::Rect* hidden = dice_.below(100) < 15 ? pick(t.unseen) : nullptr;
        if (hidden) from = hidden;
        st.finger = from ? pointIn(*from) : !t.sprites.empty() ? pointIn(*pick(t.sprites)) : anywhere();
        const std::uint32_t roll = dice_.below(100);
        const engine::Rect* to = nullptr;
        if (roll < 30 && t.hint && !t.marks.empty()) {
            // One of the targets nearest to where the hint points: where a row of pins starts.
            const engine::Vec2 h = t.hint->end;
            const auto d = [&](const engine::Rect& r) { return std::hypot(r.getMidX() - h.x, r.getMidY() - h.y); };
            std::vector<engine::Rect> nearest = t.marks;
            const std::size_t n = std::min<std::size_t>(nearest.size(), 3);
            std::partial_sort(nearest.begin(), nearest.begin() + static_cast<std::ptrdiff_t>(n), nearest.end(),
                              [&](const engine::Rect& a, const engine::Rect& b) { return d(a) < d(b); });
            to = &nearest[dice_.below(static_cast<std::uint32_t>(n))];
            st.goal = {{to->getMidX(), to->getMidY()}, true};
        } else if (roll < 60 && (to = pickMark(t.marks)))
            st.goal = {{to->getMidX(), to->getMidY()}, true};
        else if (roll < 75 && t.hint)
            st.goal = {t.hint->end, dice_.below(2) == 0};
        else if (roll < 90 && (to = pick(t.sprites)))
            st.goal = {{to->getMidX(), to->getMidY()}, false};
        else
            st.goal = {anywhere(), dice_.below(2) == 0};
    }
    // Marks, pins and cuts stand in a row: now and then the tip goes on to the next ones.
    const std::uint32_t chain = dice_.below(100);
    if (chain < 30)
        st.chainLeft = static_cast<int>(dice_.between(1, 8));
    else if (chain < 55)
        st.chainLeft = static_cast<int>(dice_.between(9, 40));
    st.boxTip = {static_cast<float>(dice_.below(3)) / 2, static_cast<float>(dice_.below(3)) / 2};
    st.dwell = dice_.below(2) ? 0 : dice_.between(1, 12);
    st.speed = static_cast<float>(dice_.between(2, 24));
    st.framesLeft = dice_.between(60, st.chainLeft > 8 ? 1200 : 480);
    Stroke s{out, line_, {}};
    s.down(st.finger);
    st.finger = s.finger;
    st.lastFinger = st.finger;
    st.last = places();
    tipsSeen_ = reportedTip().count;
    steer_ = std::move(st);
}

bool AimedMonkey::chainOn(Steer& st, engine::Vec2 tip) {
    st.met.push_back(st.goal.at);
    if (st.then) {
        st.goal = *st.then;
        st.then.reset();
        return true;
    }
    if (st.chainLeft-- <= 0) return false;
    const TouchTargets t = TouchTargets::survey(engine_);
    // Onward along the row: of the targets not met, nor passed on the way, the
    // nearest, those straight ahead counting a little nearer.
    const engine::Vec2 ahead{tip.x - st.trail.front().x, tip.y - st.trail.front().y};
    const float aheadLength = std::hypot(ahead.x, ahead.y);
    const engine::Rect* nearest = nullptr;
    float best = 250;
    for (const engine::Rect& r : t.marks) {
        const engine::Vec2 c{r.getMidX(), r.getMidY()};
        const auto close = [&](float within) {
            return [&c, within](engine::Vec2 g) { return std::hypot(g.x - c.x, g.y - c.y) < within; };
        };
        const float d = std::hypot(c.x - tip.x, c.y - tip.y);
        // What sits on the tip is the tip itself, or met already.
        if (d < 4 || std::any_of(st.met.begin(), st.met.end(), close(2)) ||
            std::any_of(st.trail.begin(), st.trail.end(), close(6)))
            continue;
        const float cosine =
            aheadLength > 1 ? ((c.x - tip.x) * ahead.x + (c.y - tip.y) * ahead.y) / (d * aheadLength) : 0;
        const float score = d * (1.25f - 0.25f * cosine);
        if (score < best) best = score, nearest = &r;
    }
    if (!nearest) return false;
    st.goal = {{nearest->getMidX(), nearest->getMidY()}, true};
    return true;
}

std::vector<Command> AimedMonkey::endSteer(Stroke& s, std::vector<Command>& out) {
    if (dice_.below(100) < 35) laidDown_ = steer_->carriedSeen;
    steer_.reset();
    finish(s);
    // A tool let go goes home and the tray rests a moment: mostly a pause before the next try.
    out.push_back({CommandKind::Wait, line_, {dice_.frames(0, dice_.below(4) ? 60 : 12)}, {}, {}, false, {}});
    return out;
}

std::vector<Command> AimedMonkey::stepSteer() {
    Steer& st = *steer_;
    std::vector<Command> out;
    Stroke s{out, line_, st.finger};
    std::vector<std::pair<const void*, Place>> now = places();
    const bool reported = reportedTip().count != tipsSeen_;
    tipsSeen_ = reportedTip().count;
    const engine::Vec2 moved{st.finger.x - st.lastFinger.x, st.finger.y - st.lastFinger.y};
    if (std::hypot(moved.x, moved.y) > 0.5f) {
        // What moved as the finger did is carried; keep what was found while it still is.
        const void* seen = nullptr;
        const void* unseen = nullptr;
        bool keepsSeen = false, keepsUnseen = false;
        std::size_t j = 0;
        for (const auto& [node, place] : now) {
            while (j < st.last.size() && st.last[j].first < node) ++j;
            if (j == st.last.size() || st.last[j].first != node) continue;
            const engine::Vec2 was = st.last[j].second.at;
            if (std::hypot(place.at.x - was.x - moved.x, place.at.y - was.y - moved.y) > 0.6f) continue;
            keepsSeen = keepsSeen || node == st.carriedSeen;
            keepsUnseen = keepsUnseen || node == st.carriedUnseen;
            const void*& first = place.seen ? seen : unseen;
            if (!first) first = node;
        }
        if (!keepsSeen) st.carriedSeen = seen;
        if (!keepsUnseen) st.carriedUnseen = unseen;
    }
    engine::Vec2 tool = st.finger, tip = st.finger;
    bool tipFound = false;
    std::optional<engine::Vec2> told;
    for (const auto& [node, place] : now) {
        if (node == st.carriedSeen) {
            tool = place.at;
            if (!tipFound)
                tip = {place.box.getMinX() + place.box.size.width * st.boxTip.x,
                       place.box.getMinY() + place.box.size.height * st.boxTip.y};
            if (place.tip) told = place.tip;
        }
        if (node == st.carriedUnseen) tip = place.at, tipFound = true;
        if (place.tip && place.seen && !told) told = place.tip;
    }
    // The level's word on its tip beats a guess; it holds while the finger
    // rests, and a move it says nothing about means the tool was let go.
    if (reported) st.toldTip = told;
    else if (std::hypot(moved.x, moved.y) > 0.5f) st.toldTip.reset();
    if (st.toldTip) tip = *st.toldTip;
    st.last = std::move(now);
    st.lastFinger = st.finger;
    if (st.trail.empty() || std::hypot(tip.x - st.trail.back().x, tip.y - st.trail.back().y) > 3) st.trail.push_back(tip);

    if (--st.framesLeft <= 0) return endSteer(s, out);
    const engine::Vec2 current = st.goal.byTip ? tip : tool;
    engine::Vec2 err{st.goal.at.x - current.x, st.goal.at.y - current.y};
    float dist = std::hypot(err.x, err.y);
    if (dist < 4) {
        if (st.dwellLeft < 0) st.dwellLeft = st.dwell;
        if (st.dwellLeft-- > 0) {
            s.add(CommandKind::Wait, {kFrame});
            return out;
        }
        st.dwellLeft = -1;
        if (!chainOn(st, tip)) return endSteer(s, out);
        const engine::Vec2 from = st.goal.byTip ? tip : tool;
        err = {st.goal.at.x - from.x, st.goal.at.y - from.y};
        dist = std::hypot(err.x, err.y);
    }
    const float step = std::min(dist, st.speed);
    // With nothing to go, a nudge still shows what the finger carries.
    err = dist > 0 ? engine::Vec2{err.x / dist * step, err.y / dist * step} : engine::Vec2{0, st.speed};
    s.add(CommandKind::Wait, {kFrame});
    s.at(CommandKind::Move, {st.finger.x + err.x, st.finger.y + err.y});
    st.finger = s.finger;
    return out;
}

void AimedMonkey::joinPair(const TouchTargets& t, std::vector<Command>& out) {
    Stroke s{out, line_, {}};
    const auto& pair = t.pairs[dice_.below(static_cast<std::uint32_t>(t.pairs.size()))];
    // Now and then the wrong colour.
    const engine::Vec2 to = dice_.below(4) ? pair.second : t.pairs[dice_.below(static_cast<std::uint32_t>(t.pairs.size()))].second;
    s.down(near(pair.first, 15));
    s.moveTo(near(to, 15), dice_.between(15, 90));
    finish(s);
}

void AimedMonkey::tapLaidDown(std::vector<Command>& out) {
    const void* tool = std::exchange(laidDown_, nullptr);
    Stroke s{out, line_, {}};
    s.hold(dice_.between(6, 40));
    for (const auto& [node, place] : places()) {
        if (node != tool || !place.seen) continue;
        s.at(CommandKind::Tap, pointIn(place.box));
        return;
    }
}

std::vector<Command> AimedMonkey::next() {
    if (steer_) return stepSteer();
    if (laidDown_) {
        std::vector<Command> out;
        tapLaidDown(out);
        return out;
    }
    if (tapsLeft_ > 0) {
        --tapsLeft_;
        std::vector<Command> out;
        const TouchTargets t = TouchTargets::survey(engine_);
        Stroke s{out, line_, {}};
        s.hold(dice_.between(12, 30));
        if (t.hint && !t.hint->drag) s.at(CommandKind::Tap, near(t.hint->start, 8));
        return out;
    }
    ++line_;
    const TouchTargets t = TouchTargets::survey(engine_);
    std::vector<Command> out;
    const LevelInfo* chosen = levelByNumber(level_);
    const bool inChosen = chosen && t.scene == chosen->layer;
    if (chosen && !inChosen && dice_.below(100) < 85) out = wayIntoLevel(engine_, level_, line_);

    if (out.empty()) {
        Stroke s{out, line_, {}};
        const std::uint32_t roll = dice_.below(100);
        const engine::Rect* box = nullptr;
        if (roll < 15 && !t.pairs.empty()) {
            joinPair(t, out);
        } else if (roll < 25 && (t.hint || t.rub)) {
            if (t.hint) {
                followHint(t, out);
            } else {
                s.down(near(*t.rub, 10));
                s.rub(static_cast<float>(dice_.between(8, 60)), dice_.between(20, 300));
                s.up();
            }
        } else if (roll < 55) {
            startSteer(t, out);
            return out;
        } else if (roll < 62 && (box = pick(t.items))) {
            s.at(CommandKind::Tap, pointIn(*box));
        } else if (roll < 70 && !t.sprites.empty()) {
            // The tool offered, a seen sprite, or a spot the level hit-tests.
            const std::uint32_t which = dice_.below(3);
            box = which == 0 ? pick(t.offered) : which == 1 ? pick(t.unseen) : nullptr;
            const engine::Vec2 at = pointIn(box ? *box : *pick(t.sprites));
            const std::uint32_t taps = dice_.below(4) ? 1 : dice_.between(2, 6);
            for (std::uint32_t i = 0; i < taps; ++i) {
                if (i > 0) s.hold(dice_.between(12, 30));
                s.at(CommandKind::Tap, at);
            }
        } else if (roll < 75) {
            const engine::Rect* at = pick(dice_.below(2) ? t.unseen : t.sprites);
            s.down(t.rub && dice_.below(2) ? near(*t.rub, 10) : at ? pointIn(*at) : anywhere());
            s.rub(static_cast<float>(dice_.between(8, 90)), dice_.between(10, 240));
            s.up();
        } else if (roll < 78) {
            const engine::Rect* at = pick(dice_.below(2) ? t.unseen : t.sprites);
            s.down(at ? pointIn(*at) : anywhere());
            s.hold(dice_.between(6, 240));
            s.up();
        } else if (roll < 81) {
            // The ways out, kept rare inside the chosen level, so a visit goes deep.
            if (!inChosen || dice_.below(96) == 0) {
                if (dice_.below(2) && (box = pick(t.home)))
                    s.at(CommandKind::Tap, pointIn(*box));
                else
                    s.add(CommandKind::KeyBack);
            }
        } else if (roll < 83) {
            s.add(CommandKind::Background);
            s.add(CommandKind::Wait, {dice_.frames(3, 30)});
            s.add(CommandKind::Foreground);
        } else if (roll < 92) {
            if (dice_.below(2)) {
                startSteer(t, out);
                return out;
            }
            dragTool(t, out);
        } else {
            out = blind_.next();
            // Inside the chosen level, most of the blind back keys are let go.
            if (inChosen && out.front().kind == CommandKind::KeyBack && dice_.below(64) != 0) out.erase(out.begin());
            for (Command& c : out) c.line = line_;
            return out;
        }
    }
    out.push_back({CommandKind::Wait, line_, {dice_.frames(0, 12)}, {}, {}, false, {}});
    return out;
}

}  // namespace sim
