// The bitmap-font ".fnt" text: read by the labels' font and by the placeholder
// painter's, then used the way each uses it (a label laid out and drawn, a
// name painted into a picture with a small page).
#include <cstdint>

#include "engine/Engine.h"
#include "engine/core/Image.h"
#include "engine/nodes/Label.h"
#include "engine/render/DrawList.h"
#include "engine/render/PlaceholderPainter.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Engine& e = fuzz::sharedEngine();
    const std::string text = fuzz::textOf(data, size);

    std::string problem;
    (void)engine::BitmapFont::parse(text, &problem);
    fuzz::writeFile(fuzz::scratchDir() / "assets" / "fuzz.fnt", text);
    engine::RefPtr<engine::Label> label(engine::Label::create("Ab?\n\xc3\xa9 W", "fuzz.fnt"));
    if (label) {
        engine::DrawList list;
        label->draw(list, label->getNodeToWorldTransform());
        label->setAlignment(engine::TextHAlignment::Right);
    }

    engine::Image page;
    page.width = 64;
    page.height = 64;
    page.rgba.assign(64 * 64 * 4, 200);
    if (auto font = engine::GlyphFont::parse(text, page)) {
        (void)engine::paintNamedPlaceholder("Ab W_x.png", 40, 24, font.get());
    }
    e.releasePool().drain();
    return 0;
}
