// A picture being drawn: premultiplied float RGBA, origin top left, y down,
// one unit a pixel. Shapes are outlines (closed polygons) filled by exact area
// coverage, so edges are smooth without sampling; overlapping outlines of one
// shape must wind the same way (Outline::add keeps them so).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

namespace pictures {

struct Rgba {
    float r = 0, g = 0, b = 0, a = 0;  // straight (not premultiplied), 0..1
};

struct Point {
    float x = 0, y = 0;
};

// Closed polygons that fill together.
struct Outline {
    std::vector<std::vector<Point>> rings;
    // Adds a ring, turned to wind counter-clockwise in pixel space.
    void add(std::vector<Point> ring);
    void append(const Outline& other);
    bool empty() const { return rings.empty(); }
};

// The colour at a pixel centre.
using Paint = std::function<Rgba(float x, float y)>;

// A coverage mask, 0..1 a pixel.
struct Mask {
    int width = 0, height = 0;
    std::vector<float> cover;
    float at(int x, int y) const { return cover[static_cast<std::size_t>(y) * width + x]; }
};

class Canvas {
public:
    Canvas(int width, int height);
    int width() const { return width_; }
    int height() const { return height_; }

    // Coverage of an outline, as a full-size mask.
    Mask coverage(const Outline& outline) const;
    void fill(const Outline& outline, const Paint& paint, float alpha = 1);
    void fillMask(const Mask& mask, const Paint& paint, float alpha = 1);
    // Takes the mask out of what is drawn: a see-through hole.
    void erase(const Mask& mask, float alpha = 1);
    // Source pixels (premultiplied) over the canvas through an inverse map from
    // canvas pixel centres to source coordinates; sampled 3 x 3 a pixel.
    void drawImage(const std::vector<float>& premultiplied, int sw, int sh,
                   const std::function<Point(float x, float y)>& toSource, int x0, int y0, int x1, int y1,
                   float alpha = 1);
    // Straight 8-bit RGBA, rows top down.
    std::vector<std::uint8_t> toRgba8() const;

private:
    void blendPixel(std::size_t i, Rgba c, float cover);
    int width_, height_;
    std::vector<float> px_;  // premultiplied
};

// Box blur of a mask, three passes of the radius (close to a Gaussian).
Mask blurred(const Mask& mask, int radius);
// Grows a mask by a disc of the radius (outlines around letters).
Mask dilated(const Mask& mask, float radius);

}  // namespace pictures
