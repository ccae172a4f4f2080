// A touch in design space (768 x 1024, origin bottom left, y up).
#pragma once

#include "engine/core/Geometry.h"
#include "engine/core/Ref.h"

namespace engine {

class Touch : public Ref {
public:
    Touch(int id, Vec2 location) : id_(id), start_(location), previous_(location), location_(location) {}
    int getID() const { return id_; }
    Vec2 getLocation() const { return location_; }
    Vec2 getPreviousLocation() const { return previous_; }
    Vec2 getStartLocation() const { return start_; }
    Vec2 getDelta() const { return location_ - previous_; }
    // The same point: the design space is the GL view's space.
    Vec2 getLocationInView() const { return location_; }
    void moveTo(Vec2 location) {
        previous_ = location_;
        location_ = location;
    }

private:
    int id_;
    Vec2 start_, previous_, location_;
};

// The event passed beside a touch or key; a listener may stop its propagation.
class Event {
public:
    enum class Type { Touch, Keyboard };
    explicit Event(Type t) : type_(t) {}
    Type getType() const { return type_; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    Type type_;
    bool stopped_ = false;
};

enum class KeyCode {
    NONE = 0,
    BACK = 6,  // the device back key
    ESCAPE = 27,
    BACKSPACE = 8,
    SPACE = 32,
    ENTER = 13,
};

}  // namespace engine
