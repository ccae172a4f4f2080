// A story text line that shows only inside its window, a rectangle in its
// parent's space: the glyphs (and their picture) are cut at the window's
// edges, so a line rising through the story panel never draws past its
// frame. Without a window it draws as any label. The window is taken as its
// box in the line's own space, exact for a line that is not turned.
#pragma once

#include <optional>
#include <string>

#include "engine/nodes/Label.h"

class StoryLine : public engine::Label {
public:
    static StoryLine* create(const std::string& text, const std::string& fontFile);
    bool init(const std::string& text, const std::string& fontFile);

    void setWindow(const engine::Rect& window) { window_ = window; }
    const std::optional<engine::Rect>& getWindow() const { return window_; }

    void draw(engine::DrawList& list, const engine::AffineTransform& nodeToWorld) override;

private:
    std::optional<engine::Rect> window_;
};
