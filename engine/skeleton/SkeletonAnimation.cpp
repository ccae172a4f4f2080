/*
 * Puts a skeleton and its animation state into the scene as a node. Data comes from the provider
 * or from loadSkeletonData, and initWithData builds the skeleton and state from it. Track changes
 * and update both end in pose, which leaves world transforms ready for draw and getBoundingBox. A
 * node without data stays usable: its calls do nothing or return null, and its box is empty.
 */
#include "engine/skeleton/SkeletonAnimation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/render/DrawList.h"
#include "engine/render/Texture.h"
#include "engine/render/TextureCache.h"

namespace engine {

namespace {

SkeletonAnimation::DataProvider& provider() {
    // A local static is built on first use, so a provider can be set even while other globals are
    // still being constructed.
    static SkeletonAnimation::DataProvider p;
    return p;
}

// Clamps before scaling because tints may exceed 1 and a byte would wrap; 0.5 becomes 127.5 and
// rounds to 128.
std::uint8_t channel(float v) {
    return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

}  // namespace

// Affects later initWithFile calls only; an empty function brings back loadSkeletonData.
void SkeletonAnimation::setDataProvider(DataProvider p) { provider() = std::move(p); }

SkeletonAnimation::SkeletonAnimation() = default;
SkeletonAnimation::~SkeletonAnimation() = default;

SkeletonAnimation* SkeletonAnimation::createWithFile(const std::string& jsonFile, const std::string& atlasFile,
                                                     float scale) {
    auto* node = new SkeletonAnimation();
    // Fails only when Node::init does, so a non-null node may still have no skeleton. Autorelease
    // waits for success because the failure path deletes the node directly.
    if (node->initWithFile(jsonFile, atlasFile, scale)) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

SkeletonAnimation* SkeletonAnimation::createWithData(std::shared_ptr<SkeletonData> data) {
    auto* node = new SkeletonAnimation();
    if (node->initWithData(std::move(data))) {
        node->autorelease();
        return node;
    }
    delete node;
    return nullptr;
}

bool SkeletonAnimation::initWithFile(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    auto& p = provider();
    // Unreadable files leave a node without data: the level still runs, it just shows nothing there.
    return initWithData(p ? p(jsonFile, atlasFile, scale) : loadSkeletonData(jsonFile, atlasFile, scale));
}

bool SkeletonAnimation::initWithData(std::shared_ptr<SkeletonData> data) {
    if (!Node::init()) return false;
    data_ = std::move(data);
    // The skeleton and state are made together from the same data, so their indices agree and a
    // check of state_ also covers skeleton_.
    if (data_) {
        skeleton_ = std::make_unique<Skeleton>(data_);
        state_ = std::make_unique<AnimationState>(data_);
    }
    return true;
}

TrackEntry* SkeletonAnimation::setAnimation(int track, const std::string& name, bool loop) {
    if (!state_) return nullptr;
    TrackEntry* e = state_->setAnimation(track, name, loop);
    // Posing at once lets a draw or bounding box before the next update see the new animation
    // rather than the old pose.
    if (e) pose();
    return e;
}

TrackEntry* SkeletonAnimation::addAnimation(int track, const std::string& name, bool loop, float delay) {
    if (!state_) return nullptr;
    TrackEntry* e = state_->addAnimation(track, name, loop, delay);
    // On an idle track with no positive delay the entry is already playing, so the pose may have
    // changed.
    if (e) pose();
    return e;
}

void SkeletonAnimation::clearTracks() {
    if (!state_) return;
    state_->clearTracks();
    // With no tracks left, this puts the skeleton back in its setup pose.
    pose();
}

void SkeletonAnimation::clearTrack(int track) {
    if (!state_) return;
    state_->clearTrack(track);
    pose();
}

TrackEntry* SkeletonAnimation::getCurrent(int track) { return state_ ? state_->getCurrent(track) : nullptr; }

const SkeletalClip* SkeletonAnimation::findAnimation(const std::string& name) const {
    return data_ ? data_->findAnimation(name) : nullptr;
}

void SkeletonAnimation::setTimeScale(float scale) {
    if (state_) state_->setTimeScale(scale);
}

void SkeletonAnimation::onEnter() {
    Node::onEnter();
    scheduleUpdate();
}

void SkeletonAnimation::update(float dt) {
    if (!state_) return;
    state_->update(dt);
    pose();
}

void SkeletonAnimation::pose() {
    // Starts from the setup pose, so bone values set by hand last only until the next call. The
    // world update must follow, or draw would use the previous transforms. Callers check state_
    // first.
    state_->apply(*skeleton_);
    skeleton_->updateWorldTransform();
}

void SkeletonAnimation::draw(DrawList& list, const AffineTransform& nodeToWorld) {
    if (!skeleton_) return;
    const auto& pages = data_->atlas->pages();
    // One entry per page, filled when a visible slot first needs it, so each page in use is looked
    // up once per draw and unused pages not at all.
    std::vector<Texture*> textures(pages.size(), nullptr);
    std::array<Vec2, 4> corners;
    for (const Slot& slot : skeleton_->slots()) {
        if (!skeleton_->attachmentCorners(slot, corners)) continue;
        const RegionAttachment& att = *slot.attachment;
        std::size_t pageIndex = static_cast<std::size_t>(att.region->page);
        // A reference, so the texture found below is stored in the table for later slots.
        Texture*& tex = textures[pageIndex];
        if (!tex) tex = engine_->textures().addImage(pages[pageIndex].name);
        // UVs follow the atlas's page size; a placeholder of another size is stretched to it.
        float pw = pages[pageIndex].width > 0 ? static_cast<float>(pages[pageIndex].width) : tex->getContentSize().width;
        float ph = pages[pageIndex].height > 0 ? static_cast<float>(pages[pageIndex].height) : tex->getContentSize().height;
        if (pw <= 0 || ph <= 0) continue;
        // Node colour and opacity run 0 to 255, the slot and attachment tints 0 to 1. Opacity 128
        // with a slot alpha of 0.5 and an attachment alpha of 1 gives 64.
        Color4B c{channel(color_.r / 255.0f * slot.color.r * att.color.r),
                  channel(color_.g / 255.0f * slot.color.g * att.color.g),
                  channel(color_.b / 255.0f * slot.color.b * att.color.b),
                  channel(opacity_ / 255.0f * slot.color.a * att.color.a)};
        // Skipped only for alpha blending, where zero alpha draws nothing; other blend modes may
        // still add colour.
        if (c.a == 0 && slot.data->blend == BlendFunc::alpha()) continue;
        DrawVertex v[4];
        for (std::size_t i = 0; i < 4; ++i) {
            // Corners are in skeleton space, which is also the node's own space, so one transform
            // takes them to the world.
            v[i].position = nodeToWorld.apply(corners[i]);
            v[i].uv = Vec2{att.pagePixels[i].x / pw, att.pagePixels[i].y / ph};
            v[i].color = c;
        }
        list.addQuad(tex, slot.data->blend, v);
    }
}

Rect SkeletonAnimation::getBoundingBox() const {
    AffineTransform toParent = getNodeToParentTransform();
    Vec2 origin = toParent.apply(Vec2{0, 0});
    // An empty box still sits at the node's origin in its parent, not at the parent's origin.
    if (!skeleton_) return Rect{origin, Size{}};
    float minX = std::numeric_limits<float>::max(), minY = minX;
    // lowest, not min: for floats min is the smallest positive value, which would be wrong for
    // boxes at negative coordinates.
    float maxX = std::numeric_limits<float>::lowest(), maxY = maxX;
    std::array<Vec2, 4> corners;
    bool any = false;
    for (const Slot& slot : skeleton_->slots()) {
        if (!skeleton_->attachmentCorners(slot, corners)) continue;
        // Counts every slot with an attachment, even a fully transparent one that draw skips.
        any = true;
        for (const Vec2& local : corners) {
            // All four corners are transformed, since the node's rotation or a negative scale can
            // make any of them the outermost.
            Vec2 p = toParent.apply(local);
            minX = std::min(minX, p.x);
            maxX = std::max(maxX, p.x);
            minY = std::min(minY, p.y);
            maxY = std::max(maxY, p.y);
        }
    }
    if (!any) return Rect{origin, Size{}};
    return Rect{minX, minY, maxX - minX, maxY - minY};
}

}  // namespace engine
