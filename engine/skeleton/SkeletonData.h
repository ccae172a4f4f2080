// What a skeleton file says, read once and shared: bones (parents before
// children), slots in draw order, skins of region attachments, animations. The
// data owns the atlas it was read with, so its attachments' regions stay valid
// for as long as anyone holds the data.
#pragma once

#include <array>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"  // DrawList.h holds textures by reference
#include "engine/skeleton/SkeletalClip.h"
#include "engine/skeleton/Atlas.h"

namespace engine {

struct BoneData {
    std::string name;
    int parent = -1;  // an earlier bone, or -1 for a root
    float length = 0;
    float x = 0, y = 0;
    float rotation = 0;  // degrees, counter-clockwise
    float scaleX = 1, scaleY = 1;
};

struct SlotData {
    std::string name;
    int bone = 0;
    std::string attachment;  // shown in the setup pose; empty for none
    Color4F color;
    BlendFunc blend = BlendFunc::alpha();
};

// A picture from the atlas, placed in its bone's space.
struct RegionAttachment {
    std::string name;  // the name slots and keys use
    std::string path;  // the atlas region's name
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    Color4F color;
    const AtlasRegion* region = nullptr;
    // The drawn quad, bottom left, bottom right, top right, top left: in the bone's
    // space, and the page pixels (origin top left) each corner shows.
    std::array<Vec2, 4> corners;
    std::array<Vec2, 4> pagePixels;

    // Fills corners and pagePixels from the placement and the region.
    void computeQuad();
};

struct Skin {
    std::string name;
    std::map<std::pair<int, std::string>, RegionAttachment> attachments;  // by (slot, name)
    const RegionAttachment* find(int slot, const std::string& attachmentName) const;
};

class SkeletonData {
public:
    std::string hash;
    float width = 0, height = 0;
    std::vector<BoneData> bones;
    std::vector<SlotData> slots;
    std::vector<Skin> skins;
    std::vector<SkeletalClip> animations;
    std::shared_ptr<const Atlas> atlas;

    int findBone(const std::string& name) const;  // -1 when missing
    int findSlot(const std::string& name) const;
    const Skin* findSkin(const std::string& name) const;
    const Skin* defaultSkin() const { return findSkin("default"); }
    const SkeletalClip* findAnimation(const std::string& name) const;
};

// Reads both files; null on failure, after logging "Error reading atlas file." when the atlas cannot be read,
// or the reader's own error text (or "Error reading skeleton data file." when it gives none) when the skeleton cannot,
// each followed by the file's name in brackets; a file with parts the runtime does not draw gets a line naming them.
// A pair of files is reported once per engine, however often it is read.
std::shared_ptr<SkeletonData> loadSkeletonData(const std::string& jsonFile, const std::string& atlasFile, float scale);

}  // namespace engine
