// What the injection's and the knife's choice layers confirm, by OK or by a
// tap above the plate: the layer goes out of sight, the hand shows the next
// touch, and the tool takes the look chosen (a picture pressed before that
// dresses the tool at once and becomes the choice).
#pragma once

#include "PanelTool/ChoiceLayer.h"
#include "PanelTool/Injection.h"

namespace panel_tool {

// A pressed picture dresses `tool` in its variant's `look` and becomes
// `choice`; true for OK.
bool pressChoice(ChoiceLayer& layer, engine::Ref* item, engine::Sprite* tool, const char* look, int& choice);

// The syringe loaded with the chosen look (tap mode 2), the hand from
// `hintFrom` to `hintTo` again and again.
void confirmInjection(const Stage& stage, ChoiceLayer& layer, const InjectionParts& parts, const InjectionRules& rules,
                      int choice, engine::Vec2 hintFrom, engine::Vec2 hintTo);
// The hand runs down the cut line, the gate opens and the knife wears its
// look; the player picks it again to cut.
void confirmKnife(const Stage& stage, ChoiceLayer& layer, engine::Sprite* knife, const char* look, int choice);

}  // namespace panel_tool
