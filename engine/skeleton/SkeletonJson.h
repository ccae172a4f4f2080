// Reads JSON skeleton files against an atlas. Both skin layouts are read: the
// object of skins by name and the array of {name, attachments}. Only region
// attachments are kept (other kinds are skipped, and named in getSkipped). Bezier curves are read in
// the normalised form, four numbers 0..1 (as an array, or as "curve" with
// "c2", "c3", "c4"); any other curve shape is taken as linear. Bone shear and
// inheritance flags are not read: every bone inherits its parent's whole
// transform. The scale multiplies every length (positions, bone lengths,
// attachment sizes, translate keys), never rotations or scale keys.
#pragma once

#include <memory>
#include <string>

#include "engine/skeleton/SkeletonData.h"

namespace engine {

class SkeletonJson {
public:
    explicit SkeletonJson(std::shared_ptr<const Atlas> atlas);

    void setScale(float scale) { scale_ = scale; }
    // Null on failure, with the reason in getError().
    std::shared_ptr<SkeletonData> readSkeletonData(const std::string& json);
    // By bare name through the engine's asset lookup. A file that cannot be read
    // gives null with no error text (there was nothing to read).
    std::shared_ptr<SkeletonData> readSkeletonDataFile(const std::string& fileName);
    const std::string& getError() const { return error_; }
    // After a read: the kinds of part the file holds that this runtime does not
    // draw (meshes, shear, constraints, other timelines), or empty.
    const std::string& getSkipped() const { return skipped_; }

private:
    std::shared_ptr<const Atlas> atlas_;
    float scale_ = 1;
    std::string error_;
    std::string skipped_;
};

}  // namespace engine
