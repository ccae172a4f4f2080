// The baby level's drag-the-tool rules: the design's own (the defaults were
// written from this level), with its entry voice-over.
#pragma once

#include "DragTool/Rules.h"

namespace baby {

inline constexpr drag_tool::Rules kDragRules{
    .entryVoice = "LET'S PERFORM A SURGERY AND HELP THE BABY OUT.mp3",
};

}  // namespace baby
