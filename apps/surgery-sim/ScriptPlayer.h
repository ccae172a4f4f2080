// Plays script commands one frame at a time, for a caller that owns the loop:
// the driver steps as fast as it can, the window in real time, and both get
// the same inputs on the same frames.
//
// advance() does everything due before the next frame and says whether a
// frame must pass now; the caller steps exactly one frame before it calls
// again. Gestures: each lasts n = max(1, round(S * 60)) frames. The touch
// begins, then n times one frame passes and the finger moves (a drag along
// the line, landing on its end point; a rub round a circle of radius R,
// counter-clockwise from (X + R, Y), one turn every 0.5 s; a hold does not
// move), and the touch ends where the finger is. A tap is one frame with no
// move. `cancel` ends the touch down as cancelled where the finger is. When
// the commands run out, the rejects still standing are checked.
#pragma once

#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <vector>

#include "Expect.h"
#include "InputFeed.h"
#include "Script.h"

namespace sim {

struct PlayContext {
    InputFeed& input;
    ExpectWindow& expects;
    std::ostream& messages;
    // False (after its own message line) when the picture was not written: the play fails.
    std::function<bool(const std::string& file)> shot;
    std::string program = "surgery-sim";  // opens every message
};

class ScriptPlayer {
public:
    enum class Next { Frame, End, Failed };

    // origin names the commands in failure messages.
    ScriptPlayer(std::vector<Command> commands, std::string origin);

    Next advance(PlayContext& context);
    bool done() const { return state_ != Next::Frame; }
    // The frame asked for is the script's last: once it has passed, the next
    // advance ends the script without asking for another (a trailing wait).
    // The window closes then, rather than a frame's time later.
    bool endsAfterThisFrame() const;
    // The line of the command playing or last played, 0 before the first.
    int line() const { return line_; }

private:
    struct Ongoing {
        long frames = 0;
        long passed = 0;
        bool gesture = false;
        std::function<engine::Vec2(long i, long n)> along;  // null: the finger stays
    };

    bool start(const Command& c, PlayContext& context);
    void gesture(PlayContext& context, engine::Vec2 start, double seconds,
                 std::function<engine::Vec2(long, long)> along);

    std::vector<Command> commands_;
    std::string origin_;
    std::size_t next_ = 0;
    std::optional<Ongoing> ongoing_;
    bool framePending_ = false;
    Next state_ = Next::Frame;
    int line_ = 0;
};

// Frames of S seconds of script time.
long framesFor(double seconds);

}  // namespace sim
