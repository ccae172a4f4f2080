// The root of a screen. Scenes fill the window, are placed by their corner and
// pivot about their top centre (0.5, 1), so a vertical squeeze keeps the top edge.
#pragma once

#include <string>

#include "engine/nodes/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
    // The class name of the scene's game layer (its first child), or of the scene itself.
    virtual std::string describe() const;
    // The scene's game layer: its first child; null when it has none.
    Node* gameLayer() const;

    Scene();

protected:
};

// A node that fills the window, placed by its corner, pivoting about its centre.
class Layer : public Node {
public:
    static Layer* create();
    bool init() override;

    Layer();

protected:
};

// Demangled dynamic class name of a node ("Level_Screen").
std::string classNameOf(const Node& node);

}  // namespace engine
