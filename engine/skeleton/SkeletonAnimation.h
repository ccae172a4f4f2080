// A node that shows a posed skeleton and plays its animations on tracks. The
// skeleton's origin sits on the node's origin; its y-up space is the node's
// own, so the node's scale, rotation and flips apply to the whole figure.
// Time: once the node enters the tree, each frame's update adds 1/60 s to
// every track and poses the skeleton; setting or clearing an animation poses
// it at once (at time 0). Slots draw in slot order, each tinted by the node's
// colour and opacity times the slot's and the attachment's.
// The data is shared: the node holds a reference, so a cache that also holds
// it keeps it intact when the node goes.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/nodes/Node.h"
#include "engine/skeleton/AnimationState.h"
#include "engine/skeleton/Skeleton.h"
#include "engine/skeleton/SkeletonData.h"

namespace engine {

class SkeletonData;
// Reads both files; null on failure, after logging "Error reading atlas file." when the atlas cannot be read,
// or the reader's own error text (or "Error reading skeleton data file." when it gives none) when the skeleton cannot,
// each followed by the file's name in brackets; a file with parts the runtime does not draw gets a line naming them.
// A pair of files is reported once per engine, however often it is read.
std::shared_ptr<SkeletonData> loadSkeletonData(const std::string& jsonFile, const std::string& atlasFile, float scale);

class SkeletonAnimation : public Node {
public:
    using DataProvider = std::function<std::shared_ptr<SkeletonData>(const std::string& jsonFile, const std::string& atlasFile, float scale)>;
    // The initialisation from files goes through the provider when one is set (the game's cache), else loadSkeletonData.
    static void setDataProvider(DataProvider provider);

    // A node without data (nothing drawn, an empty box) when the files cannot be read.
    static SkeletonAnimation* createWithFile(const std::string& jsonFile, const std::string& atlasFile, float scale = 1.0f);
    static SkeletonAnimation* createWithData(std::shared_ptr<SkeletonData> data);

    bool initWithFile(const std::string& jsonFile, const std::string& atlasFile, float scale = 1.0f);
    bool initWithData(std::shared_ptr<SkeletonData> data);

    // Null when the node has no data or no such animation.
    TrackEntry* setAnimation(int track, const std::string& name, bool loop);
    TrackEntry* addAnimation(int track, const std::string& name, bool loop, float delay = 0);
    void clearTracks();
    void clearTrack(int track);
    TrackEntry* getCurrent(int track = 0);
    const SkeletalClip* findAnimation(const std::string& name) const;
    void setTimeScale(float scale);

    const std::shared_ptr<SkeletonData>& getSkeletonData() const { return data_; }
    // Null when the node has no data.
    Skeleton* getSkeleton() { return skeleton_.get(); }
    AnimationState* getState() { return state_.get(); }

    void onEnter() override;
    void update(float dt) override;
    void draw(DrawList& list, const AffineTransform& nodeToWorld) override;
    // The box of every attachment shown at the current pose, through the node's
    // transform, in the parent's space; with nothing shown, a zero-size box at the node's origin.
    Rect getBoundingBox() const override;

    SkeletonAnimation();
    ~SkeletonAnimation() override;

private:
    void pose();

    std::shared_ptr<SkeletonData> data_;
    std::unique_ptr<Skeleton> skeleton_;
    std::unique_ptr<AnimationState> state_;
};

}  // namespace engine
