/*
 * Works out where a region attachment is drawn and which page pixels it shows, and finds skins,
 * bones, slots and animations by name. The reader calls computeQuad once the placement and region
 * are set; corners and pagePixels share one corner order, so they pair by index. List lookups
 * return the first match, and the pointers they give stay valid only while those vectors do not
 * grow.
 */
#include "engine/skeleton/SkeletonData.h"

#include <cmath>

namespace engine {

void RegionAttachment::computeQuad() {
    corners = {};
    pagePixels = {};
    // Leaves both quads zeroed, and keeps the divisions below from dividing by zero.
    if (!region || region->originalWidth <= 0 || region->originalHeight <= 0) return;
    const AtlasRegion& r = *region;
    // The untrimmed picture fills width x height about the attachment's origin;
    // only the kept part of it is drawn.
    float sx = width / static_cast<float>(r.originalWidth), sy = height / static_cast<float>(r.originalHeight);
    // With width 100, originalWidth 50, offsetX 10 and a kept width of 30, sx is 2, so left is -50
    // + 20 = -30 and right is -30 + 60 = 30.
    float left = -width / 2 + static_cast<float>(r.offsetX) * sx;
    float bottom = -height / 2 + static_cast<float>(r.offsetY) * sy;
    float right = left + static_cast<float>(r.width) * sx;
    float top = bottom + static_cast<float>(r.height) * sy;
    float rad = degreesToRadians(rotation);
    float cs = std::cos(rad), sn = std::sin(rad);
    // Scales first, then rotates, then moves to (x, y).
    AffineTransform place{cs * scaleX, sn * scaleX, -sn * scaleY, cs * scaleY, x, y};
    corners = {place.apply(Vec2{left, bottom}), place.apply(Vec2{right, bottom}), place.apply(Vec2{right, top}),
               place.apply(Vec2{left, top})};

    float px = static_cast<float>(r.x), py = static_cast<float>(r.y);
    float w = static_cast<float>(r.width), h = static_cast<float>(r.height);
    // A turned region's width runs down the page: at (10, 20) with width 30 and height 5 it covers
    // x 10 to 15 and y 20 to 50.
    if (r.rotate) {
        // Stored turned a quarter clockwise: the picture's bottom left is the stored top left.
        pagePixels = {Vec2{px, py}, Vec2{px, py + w}, Vec2{px + h, py + w}, Vec2{px + h, py}};
    } else {
        pagePixels = {Vec2{px, py + h}, Vec2{px + w, py + h}, Vec2{px + w, py}, Vec2{px, py}};
    }
}

const RegionAttachment* Skin::find(int slot, const std::string& attachmentName) const {
    auto it = attachments.find({slot, attachmentName});
    return it == attachments.end() ? nullptr : &it->second;
}

int SkeletonData::findBone(const std::string& name) const {
    for (std::size_t i = 0; i < bones.size(); ++i)
        if (bones[i].name == name) return static_cast<int>(i);
    return -1;
}

int SkeletonData::findSlot(const std::string& name) const {
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == name) return static_cast<int>(i);
    return -1;
}

const Skin* SkeletonData::findSkin(const std::string& name) const {
    for (const auto& s : skins)
        if (s.name == name) return &s;
    return nullptr;
}

const SkeletalClip* SkeletonData::findAnimation(const std::string& name) const {
    for (const auto& a : animations)
        if (a.name == name) return &a;
    return nullptr;
}

}  // namespace engine
