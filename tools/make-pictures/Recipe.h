// One picture's recipe: drawing operations separated by ';', each a word and
// its arguments. Places are fractions of the picture (x from the left, y from
// the bottom, as the game's y runs up); lengths are fractions of the
// picture's smaller side, an ellipse's radii fractions of its width and
// height. Any number may be an expression of i (the picture's number in its
// series), t (0 to 1 along the series), n (the series' length), k (i's place
// in it, from 0), w, h (pixels) and a (w / h).
//
//   bg FILL                         the whole picture
//   rect X0,Y0 X1,Y1 [r=R]          shape options: fill=FILL line=C lw=W alpha=A shadow, or cut (a see-through hole)
//   ellipse CX,CY RX,RY [rot=DEG]
//   circle CX,CY R
//   poly P P P ... [smooth]
//   path P P ... [w=W] [color=C] [smooth] [closed] [dash=D,G] [alpha=A]
//   emoji E CX,CY SIZE [rot=DEG] [flip] [flipy] [sx=S] [sy=S]   glyph options: hue=DEG sat=S bright=B mono=C alpha=A shadow
//   place E GX,GY>X,Y GX,GY>X,Y [flip]  two glyph points (fractions, y up) put on two picture points
//   text "WORDS" CX,CY H [w=W] [color=C] [line=C] [lw=W]   ($i in the words: the number)
//   backing [fill=FILL] [line=C] [r=R] [inset=I]  a soft rounded plate with a shadow
//
// FILL is a colour, TOP:BOTTOM (vertical gradient), LEFT>RIGHT, or
// CENTRE~EDGE (round, lit from the upper left). A colour is #rrggbb,
// #rrggbbaa or a palette name, optionally followed by *F (brightness) or @A
// (opacity).
#pragma once

#include <string>
#include <vector>

#include "Canvas.h"
#include "Glyphs.h"

namespace pictures {

struct Stage {
    int i = 0, k = 0, n = 1;
    float t = 0;
};

struct Fonts {
    const EmojiFont* emoji = nullptr;
    const WordFont* words = nullptr;
};

// Draws a recipe (its series choices and macros already expanded) at the
// size; mistakes are described in errors and their operations skipped.
Canvas drawRecipe(const std::string& recipe, int width, int height, const Stage& stage, const Fonts& fonts,
                  std::vector<std::string>& errors);

// A recipe's operations: split at each ';' outside quotes.
std::vector<std::string> splitOperations(const std::string& recipe);

// The emoji a recipe draws, to load before drawing.
std::vector<char32_t> emojiIn(const std::string& recipe);

}  // namespace pictures
