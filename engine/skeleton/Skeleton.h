// One pose of a skeleton's data: each bone's local values and world transform
// (in the skeleton's own y-up space, its origin at the owner's origin), each
// slot's colour and attachment. A bone's world transform is its parent's times
// translate, rotate (counter-clockwise) and scale, so scale and rotation pass
// down the chain. World transforms change only in updateWorldTransform.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Geometry.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

struct Bone {
    const BoneData* data = nullptr;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    AffineTransform world;
};

struct Slot {
    const SlotData* data = nullptr;
    Color4F color;
    const RegionAttachment* attachment = nullptr;
};

class Skeleton {
public:
    explicit Skeleton(std::shared_ptr<const SkeletonData> data);

    const SkeletonData& data() const { return *data_; }
    std::vector<Bone>& bones() { return bones_; }
    const std::vector<Bone>& bones() const { return bones_; }
    std::vector<Slot>& slots() { return slots_; }
    const std::vector<Slot>& slots() const { return slots_; }
    Bone* findBone(const std::string& name);
    Slot* findSlot(const std::string& name);

    void setToSetupPose();
    void setBonesToSetupPose();
    void setSlotsToSetupPose();
    void updateWorldTransform();

    // The skin looked in before the default skin; false when there is no such skin.
    bool setSkin(const std::string& name);
    const RegionAttachment* getAttachment(int slot, const std::string& name) const;
    // Shows the named attachment in the slot (empty name: none); false when the skins have no such one.
    bool setAttachment(int slot, const std::string& name);

    // Corners of a slot's attachment in skeleton space at the last world update; false when it shows none.
    bool attachmentCorners(const Slot& slot, std::array<Vec2, 4>& out) const;

private:
    std::shared_ptr<const SkeletonData> data_;
    const Skin* skin_ = nullptr;
    std::vector<Bone> bones_;
    std::vector<Slot> slots_;
};

}  // namespace engine
