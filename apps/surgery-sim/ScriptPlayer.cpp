/*
 * Plays parsed commands against the game one frame at a time. advance() starts commands one after
 * another until one needs time, then returns Frame; the caller runs that frame and calls again,
 * and the frame is counted at the start of that next call. Neighbouring commands that take no time
 * therefore act before the same frame. A gesture is a touch down at once, moves after its frames
 * if it has a path, and a touch up at the end.
 */
#include "ScriptPlayer.h"

#include <cmath>
#include <numbers>
#include <ostream>

#include "host/NativeCallbacks.h"

namespace sim {

namespace {
constexpr double kRubTurnSeconds = 0.5;
}

long framesFor(double seconds) { return std::lround(seconds * 60.0); }

ScriptPlayer::ScriptPlayer(std::vector<Command> commands, std::string origin)
    : commands_(std::move(commands)), origin_(std::move(origin)) {}

ScriptPlayer::Next ScriptPlayer::advance(PlayContext& context) {
    // End and Failed are final: further calls repeat the answer and send no input.
    if (state_ != Next::Frame) return state_;
    if (ongoing_ && framePending_) {
        // The frame asked for has passed.
        framePending_ = false;
        Ongoing& o = *ongoing_;
        ++o.passed;
        // The last frame sends its move before the lift, so a drag reaches its end point while the
        // touch is still down.
        if (o.gesture && o.along) context.input.deliver(InputKind::TouchMove, o.along(o.passed, o.frames));
        if (o.passed >= o.frames) {
            if (o.gesture) context.input.deliver(InputKind::TouchUp, context.input.finger());
            ongoing_.reset();
        }
    }
    for (;;) {
        if (ongoing_) {
            framePending_ = true;
            return Next::Frame;
        }
        if (next_ >= commands_.size()) {
            // Rejects still standing hold to the end of the script.
            if (auto failure = context.expects.finish()) {
                context.messages << context.program << ": " << origin_ << ": " << *failure << std::flush;
                return state_ = Next::Failed;
            }
            return state_ = Next::End;
        }
        // The index moves on before the command starts, so next_ is the first command not yet
        // begun; endsAfterThisFrame() relies on that.
        const Command& c = commands_[next_++];
        line_ = c.line;
        if (!start(c, context)) return state_ = Next::Failed;
    }
}

// True during the last frame of a closing wait: for wait 0.5, with 29 of 30 frames passed.
// Gestures are left out because their touch up is still to be sent after the frame.
bool ScriptPlayer::endsAfterThisFrame() const {
    return state_ == Next::Frame && framePending_ && ongoing_ && !ongoing_->gesture &&
           ongoing_->passed + 1 >= ongoing_->frames && next_ >= commands_.size();
}

void ScriptPlayer::gesture(PlayContext& context, engine::Vec2 start, double seconds,
                           std::function<engine::Vec2(long, long)> along) {
    context.input.deliver(InputKind::TouchDown, start);
    // At least one frame separates down and up, so a tap, given 0 seconds, is held for a frame.
    ongoing_ = Ongoing{std::max(1L, framesFor(seconds)), 0, true, std::move(along)};
}

bool ScriptPlayer::start(const Command& c, PlayContext& context) {
    using engine::Vec2;
    auto at = [&](std::size_t i) {
        return Vec2(static_cast<float>(c.numbers[i]), static_cast<float>(c.numbers[i + 1]));
    };
    switch (c.kind) {
    case CommandKind::Wait:
        // A wait that rounds to no frames is skipped: 0.008 s is 0.48 of a frame.
        if (long n = framesFor(c.numbers[0]); n > 0) ongoing_ = Ongoing{n, 0, false, nullptr};
        break;
    case CommandKind::Tap:
        gesture(context, at(0), 0, nullptr);
        break;
    case CommandKind::Down:
        context.input.deliver(InputKind::TouchDown, at(0));
        break;
    case CommandKind::Move:
        context.input.deliver(InputKind::TouchMove, at(0));
        break;
    case CommandKind::Up:
        context.input.deliver(InputKind::TouchUp, at(0));
        break;
    case CommandKind::Cancel:
        context.input.deliver(InputKind::TouchCancel, context.input.finger());
        break;
    case CommandKind::Drag: {
        const Vec2 from = at(0), to = at(2);
        gesture(context, from, c.numbers[4], [from, to](long i, long n) {
            // The last move lands on the end point exactly.
            return i == n ? to : from + (to - from) * (static_cast<float>(i) / static_cast<float>(n));
        });
        break;
    }
    case CommandKind::Rub: {
        const double cx = c.numbers[0], cy = c.numbers[1], r = c.numbers[2];
        gesture(context, Vec2(static_cast<float>(cx + r), static_cast<float>(cy)), c.numbers[3],
                [cx, cy, r](long i, long) {
                    // One turn takes 30 frames, starting at cx + r where the touch went down; at i
                    // = 15 the angle is pi and the finger is at cx - r.
                    const double a = 2.0 * std::numbers::pi * static_cast<double>(i) / (kRubTurnSeconds * 60.0);
                    return Vec2(static_cast<float>(cx + r * std::cos(a)), static_cast<float>(cy + r * std::sin(a)));
                });
        break;
    }
    case CommandKind::Hold:
        gesture(context, at(0), c.numbers[2], nullptr);
        break;
    case CommandKind::KeyBack:
        context.input.deliver(InputKind::BackKey);
        break;
    case CommandKind::Background:
        context.input.deliver(InputKind::Background);
        break;
    case CommandKind::Foreground:
        context.input.deliver(InputKind::Foreground);
        break;
    case CommandKind::Host:
        // An unknown name gets the host's own log line; play goes on.
        host::deliverNativeCallback(c.text, c.hasArgument ? c.argument.c_str() : nullptr);
        break;
    case CommandKind::Shot:
        // Without a shot callback the command is passed over; a callback that returns false ends
        // the play as failed.
        if (context.shot && !context.shot(c.text)) return false;
        break;
    case CommandKind::Expect:
        if (auto failure = context.expects.check(c)) {
            context.messages << context.program << ": " << origin_ << ": " << *failure << std::flush;
            return false;
        }
        break;
    case CommandKind::Reject:
        context.expects.reject(c);
        break;
    }
    return true;
}

}  // namespace sim
