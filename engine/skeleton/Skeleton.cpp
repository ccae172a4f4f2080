/*
 * Holds a changeable pose over shared, read-only skeleton data. Callers first set local bone
 * values and slots, by the setup pose or an animation, then call updateWorldTransform, and only
 * then read attachmentCorners. Attachments are found by slot and name through the chosen skin,
 * then the default one.
 */
#include "engine/skeleton/Skeleton.h"

#include <cmath>

namespace engine {

Skeleton::Skeleton(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
    bones_.resize(data_->bones.size());
    // Bone i here matches bone i in the data, and slots do likewise; parent and timeline indices
    // depend on that order. These raw pointers stay valid because data_ shares ownership of the
    // data.
    for (std::size_t i = 0; i < bones_.size(); ++i) bones_[i].data = &data_->bones[i];
    slots_.resize(data_->slots.size());
    for (std::size_t i = 0; i < slots_.size(); ++i) slots_[i].data = &data_->slots[i];
    setToSetupPose();
    updateWorldTransform();
}

Bone* Skeleton::findBone(const std::string& name) {
    int i = data_->findBone(name);
    return i < 0 ? nullptr : &bones_[static_cast<std::size_t>(i)];
}

Slot* Skeleton::findSlot(const std::string& name) {
    int i = data_->findSlot(name);
    return i < 0 ? nullptr : &slots_[static_cast<std::size_t>(i)];
}

void Skeleton::setToSetupPose() {
    setBonesToSetupPose();
    setSlotsToSetupPose();
}

void Skeleton::setBonesToSetupPose() {
    for (auto& b : bones_) {
        b.x = b.data->x;
        b.y = b.data->y;
        b.rotation = b.data->rotation;
        b.scaleX = b.data->scaleX;
        b.scaleY = b.data->scaleY;
    }
}

void Skeleton::setSlotsToSetupPose() {
    for (std::size_t i = 0; i < slots_.size(); ++i) {
        slots_[i].color = slots_[i].data->color;
        // Cleared first, so a setup name that neither skin has leaves the slot empty instead of
        // showing the old picture.
        slots_[i].attachment = nullptr;
        if (!slots_[i].data->attachment.empty())
            slots_[i].attachment = getAttachment(static_cast<int>(i), slots_[i].data->attachment);
    }
}

void Skeleton::updateWorldTransform() {
    // Parents come before their children (the reader checks), so one pass does.
    for (auto& b : bones_) {
        float r = degreesToRadians(b.rotation);
        float cs = std::cos(r), sn = std::sin(r);
        // The first pair is where the bone's x axis lands, the second its y axis. A 90 degree turn
        // with scaleX 2 and scaleY 1 gives (0, 2) and (-1, 0).
        AffineTransform local{cs * b.scaleX, sn * b.scaleX, -sn * b.scaleY, cs * b.scaleY, b.x, b.y};
        int p = b.data->parent;
        // Uses the parent's world transform from this same pass; a negative parent marks a root.
        b.world = p < 0 ? local : bones_[static_cast<std::size_t>(p)].world * local;
    }
}

bool Skeleton::setSkin(const std::string& name) {
    const Skin* skin = data_->findSkin(name);
    if (!skin) return false;
    // Slots keep the attachments they already show; the new skin counts from the next lookup, such
    // as a setup pose reset.
    skin_ = skin;
    return true;
}

const RegionAttachment* Skeleton::getAttachment(int slot, const std::string& name) const {
    if (skin_) {
        // The fallback works per attachment, so a skin needs to hold only those that differ from
        // the default.
        if (const RegionAttachment* a = skin_->find(slot, name)) return a;
    }
    if (const Skin* d = data_->defaultSkin()) return d->find(slot, name);
    return nullptr;
}

bool Skeleton::setAttachment(int slot, const std::string& name) {
    if (slot < 0 || static_cast<std::size_t>(slot) >= slots_.size()) return false;
    if (name.empty()) {
        slots_[static_cast<std::size_t>(slot)].attachment = nullptr;
        return true;
    }
    // Looked up before the slot is written, so a failed call leaves the shown attachment in place.
    const RegionAttachment* a = getAttachment(slot, name);
    if (!a) return false;
    slots_[static_cast<std::size_t>(slot)].attachment = a;
    return true;
}

bool Skeleton::attachmentCorners(const Slot& slot, std::array<Vec2, 4>& out) const {
    if (!slot.attachment) return false;
    // Corners are stored relative to the slot's bone, so local changes made after the last world
    // update don't show here.
    const AffineTransform& world = bones_[static_cast<std::size_t>(slot.data->bone)].world;
    for (std::size_t i = 0; i < 4; ++i) out[i] = world.apply(slot.attachment->corners[i]);
    return true;
}

}  // namespace engine
