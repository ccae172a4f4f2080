// Where a held tool's tip is in its own picture, told to whoever watches (the
// tests that check each picture draws its working end there). Nobody watches
// in a game: then a report costs one test of an empty function.
#pragma once

#include <functional>
#include <string>

#include "engine/core/Geometry.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

class TipProbe {
public:
    // picture: the tool's picture name; at: the tip in the picture's own
    // space, as fractions of its size (x from the left, y from the bottom).
    using Watcher = std::function<void(const std::string& picture, engine::Vec2 at)>;

    static void watch(Watcher watcher);
    // The level has just put its tip for the held tool.
    static void report(const engine::Sprite* tool, const engine::Node* tip);
    // The level tests a point of the tool's parent's space as its tip.
    static void report(const engine::Sprite* tool, engine::Vec2 inParent);

private:
    static void reportWorld(const engine::Sprite* tool, engine::Vec2 world);
    static Watcher& watcher();
};
