// Draws a draw list into RGBA pixels on the CPU, as a GL pipeline would: a
// pixel is covered when its centre lies in the triangle (edges shared by two
// triangles count for one of them only, so a quad never blends its diagonal
// twice), the texture sample is multiplied by the vertex colour, and the
// command's blend factors combine it with the pixel below. Colour channels use
// the factor pair as given; the alpha channel counts a SRC_ALPHA source factor
// as ONE, so drawing over keeps coverage (a = as + ad (1 - as)) instead of
// squaring it. Unknown factors count as ONE.
#pragma once

#include "engine/core/Geometry.h"

namespace engine {

class DrawList;
struct Image;

enum class Sampling { Nearest, Bilinear };

// designToPixels maps design units to pixel coordinates of the image (x right,
// y down, the pixel (i, j) covering [i, i+1) x [j, j+1)).
void rasterize(const DrawList& list, Image& target, const AffineTransform& designToPixels,
               Sampling sampling = Sampling::Bilinear);

// The transform that stretches the design rectangle (0, 0, design) over a
// width x height image, y flipped so that the image's first row is the top.
AffineTransform designToPixelsFor(Size design, int width, int height);

}  // namespace engine
