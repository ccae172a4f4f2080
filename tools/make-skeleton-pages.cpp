// Paints the baby level's skeleton pages (Baby.png, Phase_1.png) and writes
// their atlases (Baby.atlas, Phase_1.atlas) into a folder, so the regions
// and the pictures always agree. Run once by hand; the results are committed:
//   cmake --build build --target engine
//   g++ -std=c++20 -O2 -I. tools/make-skeleton-pages.cpp build/engine/libengine.a
//       -lSDL2_mixer -lSDL2 -lpugixml -lstb -pthread -o build/make-skeleton-pages   (one line)
//   build/make-skeleton-pages assets
// Shapes are painted with 4 x 4 samples a pixel, in the region's own pixels
// (origin top left, y down). A region marked rotated is painted upright and
// stored turned a quarter clockwise, as the atlas format says.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Image.h"

namespace {

// Paints small cartoon parts and packs them onto two texture pages with matching atlas text. A
// shape is a function that tells whether a point lies inside it, and Picture::fill samples that
// function to blend a colour with soft edges. Each region pairs a name and size with a paint
// function that layers such fills on its own transparent picture. writePage places the regions in
// list order, copies their pixels and writes each position into the atlas in the same pass, so
// neither can drift from the other.
struct Rgba {
    std::uint8_t r, g, b, a = 255;
};

using Inside = std::function<bool(float x, float y)>;

// An RGBA picture that starts fully transparent. Colours are kept unmultiplied by alpha, and later
// fills lie over earlier ones.
class Picture {
public:
    Picture(int w, int h) : img_{w, h, std::vector<std::uint8_t>(static_cast<std::size_t>(w) * h * 4, 0)} {}
    int width() const { return img_.width; }
    int height() const { return img_.height; }
    // Gives the buffer itself, not a copy; writePage writes the page's pixels through it.
    engine::Image& image() { return img_; }

    // Blends the colour over every pixel by the share of its samples inside the shape.
    void fill(const Inside& inside, Rgba c) {
        for (int y = 0; y < img_.height; ++y) {
            for (int x = 0; x < img_.width; ++x) {
                int hits = 0;
                // The samples sit at 0.125, 0.375, 0.625 and 0.875 of the pixel in both
                // directions. A pixel with 8 of its 16 samples inside gets a cover of 0.5.
                for (int sy = 0; sy < 4; ++sy)
                    for (int sx = 0; sx < 4; ++sx)
                        if (inside(x + (sx + 0.5f) / 4, y + (sy + 0.5f) / 4)) ++hits;
                if (hits) blend(x, y, c, hits / 16.0f);
            }
        }
    }

private:
    // Lays the colour over what is there, weighing both by alpha and dividing by the resulting
    // alpha. An opaque colour at half cover on an empty pixel therefore keeps its full colour and
    // gets alpha 128, with no dark fringe. The cheek colour (alpha 140) fully covering opaque skin
    // takes green from 214 to 179.
    void blend(int x, int y, Rgba c, float cover) {
        std::uint8_t* p = &img_.rgba[(static_cast<std::size_t>(y) * img_.width + x) * 4];
        float sa = c.a / 255.0f * cover, da = p[3] / 255.0f;
        float oa = sa + da * (1 - sa);
        auto mix = [&](std::uint8_t s, std::uint8_t d) {
            // The test avoids dividing by zero when both the colour and the pixel are fully
            // transparent.
            return static_cast<std::uint8_t>(std::lround(oa > 0 ? (s * sa + d * da * (1 - sa)) / oa : 0));
        };
        p[0] = mix(c.r, p[0]);
        p[1] = mix(c.g, p[1]);
        p[2] = mix(c.b, p[2]);
        p[3] = static_cast<std::uint8_t>(std::lround(oa * 255));
    }

    engine::Image img_;
};

// ---- shapes, in pixels ----

Inside ellipse(float cx, float cy, float rx, float ry) {
    // Scales the point so that the ellipse becomes the unit circle; both radii must be nonzero.
    return [=](float x, float y) {
        float dx = (x - cx) / rx, dy = (y - cy) / ry;
        return dx * dx + dy * dy <= 1;
    };
}

Inside roundRect(float x0, float y0, float x1, float y1, float r) {
    return [=](float x, float y) {
        if (x < x0 || x > x1 || y < y0 || y > y1) return false;
        // dx and dy are 0 except within r of a side, so only the corners are cut, by the distance
        // to the corner circle's centre. In a box from 4,4 with r 30, the point 10,10 gives 24 and
        // 24: 1152 is over 900, so it is outside. The radius should be at most half the shorter
        // side.
        float dx = std::max({0.0f, x0 + r - x, x - (x1 - r)});
        float dy = std::max({0.0f, y0 + r - y, y - (y1 - r)});
        return dx * dx + dy * dy <= r * r;
    };
}

Inside polygon(std::vector<std::pair<float, float>> pts) {
    // Counts the edges crossed by a ray going right; an odd count means inside, which also handles
    // concave outlines such as the star. j starts at the last point to close the outline. A
    // horizontal edge fails the first test, so yj - yi is never 0 in the division.
    return [pts](float x, float y) {
        bool in = false;
        for (std::size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
            auto [xi, yi] = pts[i];
            auto [xj, yj] = pts[j];
            if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
        }
        return in;
    };
}

// A band along a circle's arc (angles in degrees, 0 to the right, clockwise on screen).
Inside arc(float cx, float cy, float r, float thick, float from, float to) {
    return [=](float x, float y) {
        float d = std::hypot(x - cx, y - cy);
        if (std::fabs(d - r) > thick / 2) return false;
        // atan2 gives -180 to 180, shifted here to 0 to 360. The limits must lie in that range
        // with from no larger than to, so a band across 0 degrees needs two arcs. As y goes down,
        // 25 to 155 hangs below the centre as a smile.
        float a = std::atan2(y - cy, x - cx) * 57.2957795f;
        if (a < 0) a += 360;
        return a >= from && a <= to;
    };
}

Inside heart(float cx, float cy, float size) {
    return [=](float x, float y) {
        float u = (x - cx) / size, v = -(y - cy) / size;  // y up for the curve
        // The point is inside where (u² + v² - 1)³ is at most u²v³. The lower tip lies one size
        // below the centre: heart(24, 24, 17) ends at y 41.
        float q = u * u + v * v - 1;
        return q * q * q - u * u * v * v * v <= 0;
    };
}

Inside star(float cx, float cy, float outer, float inner) {
    std::vector<std::pair<float, float>> pts;
    // Ten corners 36 degrees apart, alternating outer and inner, starting straight up at -90. For
    // star(22, 23, 19, 8) the first is 22, 4.
    for (int i = 0; i < 10; ++i) {
        float r = i % 2 ? inner : outer;
        float a = (-90 + i * 36) * 0.0174532925f;
        pts.emplace_back(cx + r * std::cos(a), cy + r * std::sin(a));
    }
    return polygon(pts);
}

// Pulls the asked point towards the centre by k, so a k above 1 enlarges the shape. An ellipse
// radius of 46 with k 1.05 reaches 48.3, leaving a rim of 2.3 pixels.
Inside grow(const Inside& shape, float cx, float cy, float k) {
    // The same shape scaled about a point: cheap outlines.
    return [=](float x, float y) { return shape(cx + (x - cx) / k, cy + (y - cy) / k); };
}

// ---- palette ----
constexpr Rgba kSkin{255, 214, 182}, kSkinLine{196, 132, 104}, kBlue{150, 200, 240}, kBlueLine{80, 130, 190},
    kDark{60, 40, 40}, kWhite{255, 255, 255}, kMouth{190, 60, 70}, kTear{120, 190, 255, 230}, kPink{244, 150, 190},
    kPinkLine{190, 90, 130}, kHair{120, 72, 40}, kHairLine{80, 46, 24}, kCream{255, 246, 220}, kCreamLine{200, 180, 140},
    kHeart{236, 60, 96}, kHeartLine{170, 30, 60}, kStar{255, 214, 60}, kStarLine{200, 150, 20}, kCheek{255, 150, 150, 140};

// The enlarged shape must be painted first, since the fill then covers all but its rim. The point
// should be the shape's middle, or the rim comes out thicker on one side.
void outlined(Picture& p, const Inside& shape, float cx, float cy, float k, Rgba line, Rgba fill) {
    p.fill(grow(shape, cx, cy, k), line);
    p.fill(shape, fill);
}

// Paints a whole skin limb, then a sleeve over its upper 55 percent, so the order matters. The
// inner shapes are inset by 2 with a radius smaller by 2, which keeps the corner centres in place
// and the line evenly wide.
void limb(Picture& p, Rgba sleeve, Rgba sleeveLine) {
    float w = static_cast<float>(p.width()), h = static_cast<float>(p.height());
    p.fill(roundRect(0, 0, w, h, w / 2), kSkinLine);
    p.fill(roundRect(2, 2, w - 2, h - 2, w / 2 - 2), kSkin);
    p.fill(roundRect(0, 0, w, h * 0.55f, w / 2), sleeveLine);
    p.fill(roundRect(2, 2, w - 2, h * 0.55f - 2, w / 2 - 2), sleeve);
}

// ---- regions ----

struct Region {
    // The name is written to the atlas as it stands.
    std::string name;
    // The upright size, whether or not the region is stored turned.
    int w, h;
    bool rotate;
    // Receives an empty picture of exactly w by h; whatever a shape has beyond that is cut off.
    std::function<void(Picture&)> paint;
};

// Coordinates are local to each region. Changing the list's order moves regions on the page, but
// the atlas follows.
std::vector<Region> babyRegions() {
    return {
        {"baby_head", 100, 96, false,
         [](Picture& p) {
             outlined(p, ellipse(50, 50, 46, 44), 50, 50, 1.05f, kSkinLine, kSkin);
             p.fill(ellipse(6, 52, 7, 10), kSkinLine);
             p.fill(ellipse(94, 52, 7, 10), kSkinLine);
             p.fill(arc(52, 14, 9, 4, 150, 360), kHair);  // the curl on top
             p.fill(ellipse(24, 66, 9, 6), kCheek);
             p.fill(ellipse(76, 66, 9, 6), kCheek);
         }},
        {"baby_body", 88, 96, false,
         [](Picture& p) {
             outlined(p, roundRect(4, 4, 84, 92, 30), 44, 48, 1.05f, kBlueLine, kBlue);
             p.fill(ellipse(44, 10, 18, 8), kSkin);  // the neck opening
             for (int i = 0; i < 3; ++i) p.fill(ellipse(44, 40.0f + i * 16, 4, 4), kWhite);
         }},
        {"baby_arm", 26, 62, false, [](Picture& p) { limb(p, kBlue, kBlueLine); }},
        // The leg is stored turned, so the loader's rotated regions are used by a real asset.
        {"baby_leg", 30, 64, true, [](Picture& p) { limb(p, kBlue, kBlueLine); }},
        {"eyes_open", 56, 18, false,
         [](Picture& p) {
             p.fill(ellipse(10, 9, 8, 8), kDark);
             p.fill(ellipse(46, 9, 8, 8), kDark);
             p.fill(ellipse(12, 6, 3, 3), kWhite);
             p.fill(ellipse(48, 6, 3, 3), kWhite);
         }},
        {"eyes_shut", 56, 18, false,
         [](Picture& p) {
             // Squeezed shut, "> <".
             p.fill(polygon({{2, 2}, {18, 9}, {2, 16}, {2, 12}, {11, 9}, {2, 6}}), kDark);
             // The left eye mirrored in a region 56 wide: each x becomes 56 - x, so 18 turns into
             // 38.
             p.fill(polygon({{54, 2}, {38, 9}, {54, 16}, {54, 12}, {45, 9}, {54, 6}}), kDark);
         }},
        {"mouth_smile", 28, 14, false, [](Picture& p) { p.fill(arc(14, 0, 11, 4, 25, 155), kMouth); }},
        {"mouth_cry", 26, 22, false,
         [](Picture& p) {
             outlined(p, ellipse(13, 11, 11, 9), 13, 11, 1.12f, kDark, kMouth);
             p.fill(ellipse(13, 16, 6, 3), kPink);
         }},
        {"tears", 70, 30, false,
         [](Picture& p) {
             // Each drop is a triangle over an ellipse. The tear colour is translucent, so where
             // the two overlap the alpha rises from 230 to 253.
             for (float cx : {8.0f, 62.0f}) {
                 p.fill(polygon({{cx, 0}, {cx - 6, 18}, {cx + 6, 18}}), kTear);
                 p.fill(ellipse(cx, 21, 7, 8), kTear);
             }
         }},
    };
}

// These regions need the larger page: mom_dress alone is 300 high.
std::vector<Region> finaleRegions() {
    return {
        {"mom_hair", 150, 170, false,
         [](Picture& p) { outlined(p, roundRect(4, 4, 146, 166, 60), 75, 85, 1.03f, kHairLine, kHair); }},
        {"mom_dress", 220, 300, false,
         [](Picture& p) {
             auto dress = polygon({{70, 6}, {150, 6}, {214, 294}, {6, 294}});
             outlined(p, dress, 110, 150, 1.02f, kPinkLine, kPink);
             // At y 250 the dress reaches from about 15.8 to 204.2, so the band from 20 to 200
             // stays within it.
             p.fill(roundRect(20, 250, 200, 262, 6), kWhite);  // a hem band
         }},
        {"mom_head", 110, 120, false,
         [](Picture& p) {
             outlined(p, ellipse(55, 62, 46, 54), 55, 62, 1.04f, kSkinLine, kSkin);
             // Painted after the head so that it covers the forehead.
             p.fill(ellipse(55, 18, 44, 16), kHair);  // the fringe
             p.fill(ellipse(38, 60, 5, 6), kDark);
             p.fill(ellipse(72, 60, 5, 6), kDark);
             p.fill(arc(55, 74, 16, 4, 30, 150), kMouth);
             p.fill(ellipse(30, 80, 9, 6), kCheek);
             p.fill(ellipse(80, 80, 9, 6), kCheek);
         }},
        {"mom_arm", 40, 150, false, [](Picture& p) { limb(p, kPink, kPinkLine); }},
        {"bundle", 150, 90, false,
         [](Picture& p) {
             outlined(p, ellipse(75, 45, 70, 40), 75, 45, 1.04f, kCreamLine, kCream);
             p.fill(arc(75, 10, 60, 4, 40, 140), kCreamLine);  // a fold of the blanket
         }},
        {"baby_face", 60, 56, false,
         [](Picture& p) {
             outlined(p, ellipse(30, 28, 27, 25), 30, 28, 1.06f, kSkinLine, kSkin);
             p.fill(arc(20, 22, 5, 3, 20, 160), kDark);  // sleeping eyes
             p.fill(arc(40, 22, 5, 3, 20, 160), kDark);
             p.fill(arc(30, 32, 7, 3, 30, 150), kMouth);
         }},
        {"heart", 48, 44, false,
         [](Picture& p) {
             outlined(p, heart(24, 24, 17), 24, 24, 1.12f, kHeartLine, kHeart);
             p.fill(ellipse(15, 16, 4, 3), Rgba{255, 200, 210});
         }},
        {"star", 44, 44, false,
         [](Picture& p) { outlined(p, star(22, 23, 19, 8), 22, 23, 1.12f, kStarLine, kStar); }},
    };
}

// Rows left to right, 2 pixels apart; returns false when the page is too small.
bool writePage(const std::string& dir, const std::string& pageName, const std::string& atlasName, int pageW,
               int pageH, const std::vector<Region>& regions) {
    Picture page(pageW, pageH);
    std::string atlas = "\n" + pageName + "\nsize: " + std::to_string(pageW) + "," + std::to_string(pageH) +
                        "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
    int x = 2, y = 2, rowH = 0;
    for (const Region& r : regions) {
        // The size taken on the page: the leg of 30 by 64 occupies 64 by 30.
        int sw = r.rotate ? r.h : r.w, sh = r.rotate ? r.w : r.h;
        // Starts a new row below the tallest region of the current one. On the baby page the leg
        // would need 222 + 64 + 2 = 288 of 256 pixels, so it goes to x 2, y 2 + 96 + 2 = 100. A
        // stored width must be at most pageW - 4, as it is not tested again after the wrap.
        if (x + sw + 2 > pageW) {
            x = 2;
            y += rowH + 2;
            rowH = 0;
        }
        // Leaves before anything is saved, so a page that is too small writes neither file.
        if (y + sh + 2 > pageH) return false;
        Picture pic(r.w, r.h);
        r.paint(pic);
        const auto& src = pic.image().rgba;
        auto& dst = page.image().rgba;
        for (int py = 0; py < r.h; ++py) {
            for (int px = 0; px < r.w; ++px) {
                // Turned a quarter clockwise: the picture's left column becomes the stored top row.
                int dx = r.rotate ? x + (r.h - 1 - py) : x + px;
                // For the leg at x, y, the top left pixel lands at x + 63, y and the bottom left
                // one at x, y.
                int dy = r.rotate ? y + px : y + py;
                std::copy_n(&src[(static_cast<std::size_t>(py) * r.w + px) * 4], 4,
                            &dst[(static_cast<std::size_t>(dy) * pageW + dx) * 4]);
            }
        }
        // xy is the corner of the stored rectangle, while size and orig stay upright even for a
        // turned region. The offset is 0 because no empty border is trimmed.
        atlas += r.name + "\n  rotate: " + (r.rotate ? "true" : "false") + "\n  xy: " + std::to_string(x) + ", " +
                 std::to_string(y) + "\n  size: " + std::to_string(r.w) + ", " + std::to_string(r.h) +
                 "\n  orig: " + std::to_string(r.w) + ", " + std::to_string(r.h) + "\n  offset: 0, 0\n  index: -1\n";
        x += sw + 2;
        rowH = std::max(rowH, sh);
    }
    if (!page.image().savePng(dir + "/" + pageName)) return false;
    // Binary mode keeps the line ends as plain newlines on every platform.
    std::ofstream out(dir + "/" + atlasName, std::ios::binary | std::ios::trunc);
    out << atlas;
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    std::string dir = argc > 1 ? argv[1] : "assets";
    // The second page is tried only if the first succeeded; a failure there leaves the first
    // page's files in place.
    bool ok = writePage(dir, "Baby.png", "Baby.atlas", 256, 256, babyRegions()) &&
              writePage(dir, "Phase_1.png", "Phase_1.atlas", 512, 512, finaleRegions());
    if (!ok) {
        std::fprintf(stderr, "make-skeleton-pages: could not write the pages into %s\n", dir.c_str());
        return 1;
    }
    return 0;
}
