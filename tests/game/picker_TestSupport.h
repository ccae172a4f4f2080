// A variant picker on an empty stage with storage of its own, as a level
// binds one to its members, for the definitions of every level.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <string>

#include "GameGlobals.h"
#include "VariantPicker.h"
#include "engine/nodes/Menu.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/Texture.h"
#include "services_TestSupport.h"

namespace engine {
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace engine

namespace picker_test {

using engine::Vec2;
using Press = VariantPicker::Press;

// A table row's test name.
template <class Row>
std::string rowName(const ::testing::TestParamInfo<Row>& row) {
    return row.param.name;
}

struct Storage {
    engine::Layer* layer = nullptr;
    engine::Sprite* plate = nullptr;
    engine::Menu *menu = nullptr, *itemMenu = nullptr;
    engine::MenuItemImage *previous = nullptr, *next = nullptr, *ok = nullptr;
    engine::MenuItemImage* items[10] = {};
    Vec2 slots[VariantPickerDef::kMaxSlots];
    int page = 0, choice = 0, kind = 0;
    VariantPicker picker{{layer, plate, menu, previous, next, ok, items, slots, page, choice, kind, &itemMenu}};
};

class PickerTest : public ::testing::Test {
protected:
    void SetUp() override {
        stage = f.game.stage();
        // Set after every launch; the squat ticks read it.
        isIphone5 = true;
    }
    void TearDown() override { isIphone5 = false; }

    void build(const VariantPickerDef& def) {
        s = std::make_unique<Storage>();
        s->picker.build(stage, def, {}, {});
        ASSERT_EQ(s->plate->getContentSize(), (engine::Size{768, 200})) << "the places below assume this plate";
    }
    Press press(engine::MenuItemImage* button) { return s->picker.press(button); }
    engine::MenuItemImage* item(int n) { return s->items[n - 1]; }
    void seconds(double t) { f.game.stepSeconds(t); }
    void frames(int n) { f.game.step(n); }
    static std::string picture(const engine::MenuItemImage* b) { return b->getNormalImage()->getTexture()->getName(); }

    // The items standing in sight at full size, by number: "123".
    std::string shown() {
        std::string out;
        for (int n = 1; n <= 10; ++n) {
            const engine::MenuItemImage* b = s->items[n - 1];
            const Vec2 at = b ? b->getPosition() : Vec2{-1, -1};
            if (b && b->getScaleX() > 0 && at.x >= 0 && at.x <= 768 && at.y >= 0 && at.y <= 1024)
                out += std::to_string(n);
        }
        return out;
    }

    services_test::GameFixture f;
    engine::Scene* stage = nullptr;
    std::unique_ptr<Storage> s;
};

}  // namespace picker_test
