/*
 * Draws each picture on a canvas of its own, then copies the canvases into one white RGB image and
 * writes that as a PNG. cell does the fitting and drawing, writeSheet the grid arithmetic. Both
 * add kLabel to the cell's height, and the copy relies on the two agreeing. A cell starts out
 * opaque white, so the copy can drop its alpha.
 */
#include "Sheet.h"

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "Canvas.h"
#include "Shapes.h"

namespace pictures {

namespace {

constexpr int kLabel = 26;

// One cell: the picture fitted into the square above, the name below.
std::vector<std::uint8_t> cell(const SheetEntry& e, const WordFont& font, int kCell) {
    Canvas c(kCell, kCell + kLabel);
    c.fill(roundRect(0, 0, kCell, kCell + kLabel, 0), [](float, float) { return Rgba{1, 1, 1, 1}; });
    c.fill(roundRect(4, 4, kCell - 4, kCell - 4, 0), [](float x, float y) {
        const bool dark = (static_cast<int>(x / 8) + static_cast<int>(y / 8)) % 2;
        return dark ? Rgba{0.8f, 0.82f, 0.86f, 1} : Rgba{0.94f, 0.95f, 0.97f, 1};
    });
    int w = 0, h = 0, n = 0;
    // A picture that fails to load leaves a bare checkerboard over its name, and the sheet is
    // still written.
    if (unsigned char* px = stbi_load(e.path.c_str(), &w, &h, &n, 4)) {
        std::vector<float> pre(static_cast<std::size_t>(w) * h * 4);
        for (std::size_t i = 0; i < pre.size(); i += 4) {
            const float a = px[i + 3] / 255.0f;
            // Colours are multiplied by alpha here: half-clear white becomes about 0.5 in all four
            // channels.
            pre[i] = px[i] / 255.0f * a, pre[i + 1] = px[i + 1] / 255.0f * a, pre[i + 2] = px[i + 2] / 255.0f * a;
            pre[i + 3] = a;
        }
        stbi_image_free(px);
        const float room = kCell - 10;
        // The smaller ratio keeps the whole picture inside and its proportions intact. A 112 cell
        // has room for 102, so a 204 by 102 picture gets scale 0.5 and offsets 5 and 30.5.
        const float s = std::min(room / w, room / h);
        const float ox = (kCell - w * s) / 2, oy = (kCell - h * s) / 2;
        c.drawImage(pre, w, h, [=](float x, float y) { return Point{(x - ox) / s, (y - oy) / s}; },
                    static_cast<int>(ox), static_cast<int>(oy), static_cast<int>(std::ceil(ox + w * s)),
                    static_cast<int>(std::ceil(oy + h * s)));
    }
    std::string label = e.name.size() > 4 ? e.name.substr(0, e.name.size() - 4) : e.name;
    const Mask ink = font.text(decodeUtf8(label), kCell / 2.0f, kCell + kLabel / 2.0f - 1, 13, kCell - 6, kCell,
                               kCell + kLabel);
    c.fillMask(ink, [](float, float) { return Rgba{0.15f, 0.16f, 0.22f, 1}; });
    return c.toRgba8();
}

}  // namespace

bool writeSheet(const std::vector<SheetEntry>& entries, const WordFont& font, const std::string& out, int kCell) {
    // kCell must be above zero. At 112 a row holds 16 cells, and 17 entries round up to 2 rows; a
    // cell wider than 1800 still gets one column.
    const int kColumns = std::max(1, 1800 / kCell);
    const int rows = static_cast<int>((entries.size() + kColumns - 1) / kColumns);
    const int cw = kCell, ch = kCell + kLabel;
    // An empty list still gives one blank row, so the image has some height.
    const int W = kColumns * cw, H = std::max(1, rows) * ch;
    std::vector<std::uint8_t> sheet(static_cast<std::size_t>(W) * H * 3, 255);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::vector<std::uint8_t> px = cell(entries[i], font, kCell);
        const int x0 = static_cast<int>(i % kColumns) * cw, y0 = static_cast<int>(i / kColumns) * ch;
        for (int y = 0; y < ch; ++y)
            for (int x = 0; x < cw; ++x) {
                const std::uint8_t* s = &px[(static_cast<std::size_t>(y) * cw + x) * 4];
                std::uint8_t* d = &sheet[(static_cast<std::size_t>(y0 + y) * W + x0 + x) * 3];
                d[0] = s[0], d[1] = s[1], d[2] = s[2];
            }
    }
    return stbi_write_png(out.c_str(), W, H, 3, sheet.data(), W * 3) != 0;
}

}  // namespace pictures
