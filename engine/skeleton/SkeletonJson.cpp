// Every reference by name (parent bone, slot bone, skin slot, atlas region,
// timeline bone or slot) must resolve, and keys must come in time order;
// the first fault found is the error, and nothing half-read is returned.
#include "engine/skeleton/SkeletonJson.h"

#include <cctype>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/Engine.h"
#include "engine/core/Log.h"
#include "engine/storage/FileLocator.h"

namespace engine {

namespace {

using Json = nlohmann::json;

// Carries the error text from any depth of the reading code up to readSkeletonData, which catches
// it and stores the text in error_. It is not a Json::exception, so it needs its own catch there.
struct ReadError {
    std::string text;
};

// Throwing abandons the whole read, so callers need no error returns and can use a looked-up index
// right after checking it.
[[noreturn]] void fail(const std::string& text) { throw ReadError{text}; }

// A number beyond float's range would turn every pose it reaches into inf and NaN.
float finite(double value, const char* key, const std::string& where) {
    // The test is written as a negated "<=" so that NaN, for which every comparison is false, is
    // refused along with numbers that are too large.
    if (!(std::fabs(value) <= static_cast<double>(std::numeric_limits<float>::max())))
        fail("Number out of range for \"" + std::string(key) + "\" in " + where);
    return static_cast<float>(value);
}

// A missing or null entry gives the fallback, but an entry of another type is an error rather than
// a silent default. The result is unscaled; callers multiply lengths by scale_ themselves.
float number(const Json& obj, const char* key, float fallback, const std::string& where) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return fallback;
    if (!it->is_number()) fail("Expected a number for \"" + std::string(key) + "\" in " + where);
    return finite(it->get<double>(), key, where);
}

// Here "required" guards only against a missing or null entry: an empty string counts as present
// and is returned as it is.
std::string text(const Json& obj, const char* key, const std::string& where, bool required) {
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) {
        if (required) fail("Missing \"" + std::string(key) + "\" in " + where);
        return {};
    }
    if (!it->is_string()) fail("Expected a text for \"" + std::string(key) + "\" in " + where);
    return it->get<std::string>();
}

// Returns a reference into the parsed document, or to one of two static empties when the part is
// missing or null, so callers can loop over the result without a check. The empties are static
// because the reference has to outlive this call.
const Json& objectOrArray(const Json& obj, const char* key, bool array, const std::string& where) {
    static const Json emptyObject = Json::object(), emptyArray = Json::array();
    auto it = obj.find(key);
    if (it == obj.end() || it->is_null()) return array ? emptyArray : emptyObject;
    if (array ? !it->is_array() : !it->is_object())
        fail("Expected " + std::string(array ? "an array" : "an object") + " for \"" + key + "\" in " + where);
    return *it;
}

// "rrggbbaa" (or "rrggbb"), as in the slot and key colours.
Color4F color(const Json& obj, const char* key, const std::string& where) {
    std::string hex = text(obj, key, where, false);
    // No colour given means the default Color4F, not an error.
    if (hex.empty()) return Color4F{};
    if (hex.size() != 8 && hex.size() != 6) fail("Bad colour \"" + hex + "\" in " + where);
    for (char ch : hex)
        if (!std::isxdigit(static_cast<unsigned char>(ch))) fail("Bad colour \"" + hex + "\" in " + where);
    // Channel i is the pair of digits at i * 2, divided by 255. "ff800040" gives 1, 128/255 =
    // 0.502, 0 and 64/255 = 0.251; with only six digits, channel 3 starts at position 6, past the
    // end, and becomes 1.
    auto channel = [&](std::size_t i) {
        if (i * 2 >= hex.size()) return 1.0f;
        return static_cast<float>(std::strtol(hex.substr(i * 2, 2).c_str(), nullptr, 16)) / 255.0f;
    };
    return Color4F{channel(0), channel(1), channel(2), channel(3)};
}

// Gives the default Curve when the key has none. A named curve must be "stepped" or "linear"; any
// other name is an error.
Curve curve(const Json& key, const std::string& where) {
    Curve c;
    auto it = key.find("curve");
    if (it == key.end() || it->is_null()) return c;
    if (it->is_string()) {
        if (*it == "stepped") c.type = Curve::Type::Stepped;
        else if (*it != "linear") fail("Unknown curve \"" + it->get<std::string>() + "\" in " + where);
        return c;
    }
    // In this form "curve" itself is the first control value and the other three stand beside it
    // in the key. A key with "curve" 0.25 and "c3" 0.75 gives the control points (0.25, 0) and
    // (0.75, 1).
    if (it->is_number()) {
        c.type = Curve::Type::Bezier;
        c.cx1 = finite(it->get<double>(), "curve", where);
        c.cy1 = number(key, "c2", 0, where);
        c.cx2 = number(key, "c3", 1, where);
        c.cy2 = number(key, "c4", 1, where);
        return c;
    }
    // All four entries are checked before any is converted, because get<double> throws on a value
    // that is not a number. An array of another length falls through and leaves the default curve.
    if (it->is_array() && it->size() == 4) {
        for (const auto& v : *it)
            if (!v.is_number()) fail("Bad curve in " + where);
        c.type = Curve::Type::Bezier;
        c.cx1 = finite((*it)[0].get<double>(), "curve", where);
        c.cy1 = finite((*it)[1].get<double>(), "curve", where);
        c.cx2 = finite((*it)[2].get<double>(), "curve", where);
        c.cy2 = finite((*it)[3].get<double>(), "curve", where);
    }
    return c;
}

// Callers start with 0 and pass back the time returned for the key before. Equal times are
// allowed, so 0, 0.5, 0.5 passes while 0.5, 0.4 fails; a key without "time" counts as 0 and so
// fits only while the previous time is still 0.
double keyTime(const Json& key, double previous, const std::string& where) {
    if (!key.is_object()) fail("Expected an object for a key in " + where);
    double t = number(key, "time", 0, where);
    if (t < 0 || t < previous) fail("Keys out of time order in " + where);
    return t;
}

// Fills one SkeletonData from one parsed document, turning names into indices as it goes. It keeps
// only a reference to the atlas, which must outlive it, and it collects in skipped_ what it passes
// over instead of failing on it.
class Reader {
public:
    Reader(const Atlas& atlas, float scale) : atlas_(atlas), scale_(scale) {}

    void read(const Json& root, SkeletonData& data) {
        if (!root.is_object()) fail("Skeleton file is not a JSON object");
        if (auto it = root.find("skeleton"); it != root.end() && it->is_object()) {
            data.hash = text(*it, "hash", "skeleton", false);
            data.width = number(*it, "width", 0, "skeleton") * scale_;
            data.height = number(*it, "height", 0, "skeleton") * scale_;
        }
        // Constraints are noted but not refused, so a skeleton that has them still loads.
        for (const char* part : {"ik", "transform", "path", "physics"})
            if (root.contains(part)) skipped_.insert(std::string(part) + " constraints");
        // The order matters: slots look up bones, skins look up slots, and animations look up
        // both. Reading a part earlier would make its names fail to resolve.
        readBones(objectOrArray(root, "bones", true, "skeleton file"), data);
        readSlots(objectOrArray(root, "slots", true, "skeleton file"), data);
        readSkins(root, data);
        const Json& anims = objectOrArray(root, "animations", false, "skeleton file");
        // nlohmann::json keeps object entries sorted by key, so animations are stored in name
        // order, not in the order of the file.
        for (auto it = anims.begin(); it != anims.end(); ++it) readAnimation(it.key(), it.value(), data);
    }

private:
    void readBones(const Json& bones, SkeletonData& data) {
        // A missing "bones" arrives here as an empty array, so it fails the same way as an empty
        // list.
        if (bones.empty()) fail("Skeleton file has no bones");
        for (const Json& b : bones) {
            if (!b.is_object()) fail("Expected an object for a bone");
            BoneData bone;
            bone.name = text(b, "name", "a bone", true);
            std::string where = "bone \"" + bone.name + "\"";
            // Names are the only link from slots, children and timelines to a bone, so they must
            // be unique. The search covers just the bones already stored, since this one is added
            // at the end of the loop.
            if (data.findBone(bone.name) >= 0) fail("Duplicate bone: " + bone.name);
            std::string parent = text(b, "parent", where, false);
            // No parent leaves the index at -1, a root. A bone naming itself or a later bone
            // fails, because neither is in the list yet.
            if (!parent.empty()) {
                // Parents must come first, so one pass poses the chain.
                bone.parent = data.findBone(parent);
                if (bone.parent < 0) fail("Parent bone not found: " + parent);
            }
            // Lengths are scaled once, here, so an x of 40 read at scale 0.5 is stored as 20.
            // Rotation and scale factors are kept unscaled.
            bone.length = number(b, "length", 0, where) * scale_;
            bone.x = number(b, "x", 0, where) * scale_;
            bone.y = number(b, "y", 0, where) * scale_;
            bone.rotation = number(b, "rotation", 0, where);
            bone.scaleX = number(b, "scaleX", 1, where);
            bone.scaleY = number(b, "scaleY", 1, where);
            if (number(b, "shearX", 0, where) != 0 || number(b, "shearY", 0, where) != 0) skipped_.insert("bone shear");
            // Both tests compare JSON values directly, so an entry of an unexpected type just
            // compares unequal and nothing throws. A missing entry counts as the usual full
            // inheritance.
            auto isFalse = [&b](const char* k) { auto f = b.find(k); return f != b.end() && *f == false; };
            auto notNormal = [&b](const char* k) { auto f = b.find(k); return f != b.end() && *f != "normal"; };
            if (notNormal("transform") || notNormal("inherit") || isFalse("inheritRotation") || isFalse("inheritScale"))
                skipped_.insert("bone inheritance modes");
            data.bones.push_back(bone);
        }
    }

    // A slot's position in the vector is the index that skins and timelines store, so the file's
    // order must be kept.
    void readSlots(const Json& slots, SkeletonData& data) {
        for (const Json& s : slots) {
            if (!s.is_object()) fail("Expected an object for a slot");
            SlotData slot;
            slot.name = text(s, "name", "a slot", true);
            std::string where = "slot \"" + slot.name + "\"";
            if (data.findSlot(slot.name) >= 0) fail("Duplicate slot: " + slot.name);
            std::string bone = text(s, "bone", where, true);
            slot.bone = data.findBone(bone);
            if (slot.bone < 0) fail("Slot bone not found: " + bone);
            // Kept as a name and not checked, because the skins that hold the attachments are read
            // after the slots.
            slot.attachment = text(s, "attachment", where, false);
            slot.color = color(s, "color", where);
            std::string blend = text(s, "blend", where, false);
            // No blend, or any other name, keeps the alpha blend that SlotData starts with.
            if (blend == "additive") slot.blend = BlendFunc::additive();
            else if (blend == "multiply") slot.blend = BlendFunc{BlendFunc::DST_COLOR, BlendFunc::ONE_MINUS_SRC_ALPHA};
            else if (blend == "screen") slot.blend = BlendFunc{BlendFunc::ONE, BlendFunc::ONE_MINUS_SRC_COLOR};
            data.slots.push_back(slot);
        }
    }

    // Both layouts end in readSkin with the same map of slots; they differ only in whether the
    // skin's name is the object's key or a "name" entry. A file without skins is accepted and
    // leaves the list empty.
    void readSkins(const Json& root, SkeletonData& data) {
        auto it = root.find("skins");
        if (it == root.end() || it->is_null()) return;
        if (it->is_object()) {
            for (auto s = it->begin(); s != it->end(); ++s) readSkin(s.key(), s.value(), data);
        } else if (it->is_array()) {
            for (const Json& s : *it) {
                if (!s.is_object()) fail("Expected an object for a skin");
                std::string name = text(s, "name", "a skin", true);
                readSkin(name, objectOrArray(s, "attachments", false, "skin \"" + name + "\""), data);
            }
        } else {
            fail("Expected an object or an array for \"skins\"");
        }
    }

    // The object nests slot name, then attachment name, then the attachment itself. Each kept
    // attachment is stored under the slot's index and its own key.
    void readSkin(const std::string& name, const Json& slots, SkeletonData& data) {
        if (!slots.is_object()) fail("Expected an object for skin \"" + name + "\"");
        Skin skin;
        skin.name = name;
        for (auto s = slots.begin(); s != slots.end(); ++s) {
            int slot = data.findSlot(s.key());
            if (slot < 0) fail("Skin slot not found: " + s.key());
            if (!s.value().is_object()) fail("Expected an object for slot \"" + s.key() + "\" in skin \"" + name + "\"");
            for (auto a = s.value().begin(); a != s.value().end(); ++a) {
                const Json& att = a.value();
                std::string where = "attachment \"" + a.key() + "\"";
                if (!att.is_object()) fail("Expected an object for " + where);
                std::string type = text(att, "type", where, false);
                // An attachment without a type is a region. Other types are not stored, so
                // Skin::find gives null for them and the rest of the skin still loads.
                if (!type.empty() && type != "region") {
                    skipped_.insert(type + " attachments");
                    continue;
                }
                RegionAttachment r;
                r.name = a.key();
                // The region's name is taken from "path", then "name", then the attachment's key.
                // With key "hand", name "hand-open" and no path, the region is "hand-open", while
                // slots and timelines still refer to "hand".
                r.path = text(att, "path", where, false);
                if (r.path.empty()) r.path = text(att, "name", where, false);
                if (r.path.empty()) r.path = r.name;
                // This is a bare pointer into the atlas, which is why the finished data must share
                // ownership of that atlas.
                r.region = atlas_.findRegion(r.path);
                if (!r.region) fail("Region not found in atlas: " + r.path + " (region attachment: " + r.name + ")");
                r.x = number(att, "x", 0, where) * scale_;
                r.y = number(att, "y", 0, where) * scale_;
                r.rotation = number(att, "rotation", 0, where);
                r.scaleX = number(att, "scaleX", 1, where);
                r.scaleY = number(att, "scaleY", 1, where);
                // The fallback is the untrimmed size, because computeQuad fits the whole untrimmed
                // picture to width and height. An originalWidth of 80 at scale 0.5 gives 40.
                r.width = number(att, "width", static_cast<float>(r.region->originalWidth), where) * scale_;
                r.height = number(att, "height", static_cast<float>(r.region->originalHeight), where) * scale_;
                r.color = color(att, "color", where);
                // Must follow the placement, size and region above, since the quad is computed
                // from them and is not updated later.
                r.computeQuad();
                skin.attachments[{slot, r.name}] = r;
            }
        }
        data.skins.push_back(std::move(skin));
    }

    // Builds the clip locally and adds it when complete. Its duration grows to the latest last key
    // of its bone, colour and attachment timelines: one ending at 1.0 and another at 1.5 give 1.5.
    void readAnimation(const std::string& name, const Json& anim, SkeletonData& data) {
        std::string where = "animation \"" + name + "\"";
        if (!anim.is_object()) fail("Expected an object for " + where);
        SkeletalClip a;
        a.name = name;
        for (auto part = anim.begin(); part != anim.end(); ++part)
            if (part.key() != "bones" && part.key() != "slots") skipped_.insert("\"" + part.key() + "\" timelines");
        const Json& bones = objectOrArray(anim, "bones", false, where);
        for (auto b = bones.begin(); b != bones.end(); ++b) {
            int bone = data.findBone(b.key());
            if (bone < 0) fail("Bone not found: " + b.key());
            if (!b.value().is_object()) fail("Expected an object for bone \"" + b.key() + "\" in " + where);
            for (auto t = b.value().begin(); t != b.value().end(); ++t) {
                // Each bone gets a separate timeline per kind. The kind must be set before
                // readKeys, which chooses the fields and fallbacks by it.
                Timeline tl;
                tl.target = bone;
                if (t.key() == "rotate") tl.kind = Timeline::Kind::Rotate;
                else if (t.key() == "translate") tl.kind = Timeline::Kind::Translate;
                else if (t.key() == "scale") tl.kind = Timeline::Kind::Scale;
                else {
                    skipped_.insert("bone timelines \"" + t.key() + "\"");
                    // Leaves before the timeline is stored, so an unsupported kind adds neither
                    // keys nor duration.
                    continue;
                }
                readKeys(t.value(), tl, where + ", bone \"" + b.key() + "\" " + t.key(), a);
                a.timelines.push_back(std::move(tl));
            }
        }
        const Json& slots = objectOrArray(anim, "slots", false, where);
        for (auto s = slots.begin(); s != slots.end(); ++s) {
            int slot = data.findSlot(s.key());
            if (slot < 0) fail("Slot not found: " + s.key());
            if (!s.value().is_object()) fail("Expected an object for slot \"" + s.key() + "\" in " + where);
            for (auto t = s.value().begin(); t != s.value().end(); ++t) {
                std::string twhere = where + ", slot \"" + s.key() + "\" " + t.key();
                // Attachment keys hold a name instead of numbers and have no curve, so they are
                // read here into their own type and not through readKeys.
                if (t.key() == "attachment") {
                    if (!t.value().is_array()) fail("Expected an array in " + twhere);
                    AttachmentTimeline tl;
                    tl.slot = slot;
                    double last = 0;
                    for (const Json& k : t.value()) {
                        AttachmentKey key;
                        key.time = last = keyTime(k, last, twhere);
                        // A null or missing name is valid and becomes an empty string.
                        key.name = text(k, "name", twhere, false);
                        tl.keys.push_back(key);
                    }
                    // The keys are in time order, so the last one has the greatest time; an empty
                    // list must be skipped because back() needs an element.
                    if (!tl.keys.empty()) a.duration = std::max(a.duration, tl.keys.back().time);
                    a.attachmentTimelines.push_back(std::move(tl));
                } else if (t.key() == "color" || t.key() == "rgba") {
                    Timeline tl;
                    tl.kind = Timeline::Kind::Color;
                    tl.target = slot;
                    readKeys(t.value(), tl, twhere, a);
                    a.timelines.push_back(std::move(tl));
                } else {
                    skipped_.insert("slot timelines \"" + t.key() + "\"");
                }
            }
        }
        data.animations.push_back(std::move(a));
    }

    // Appends the keys to tl and extends the clip's duration. The caller must have set tl.kind,
    // and it stores tl in the clip afterwards.
    void readKeys(const Json& keys, Timeline& tl, const std::string& where, SkeletalClip& a) {
        if (!keys.is_array()) fail("Expected an array in " + where);
        double last = 0;
        for (const Json& k : keys) {
            TimelineKey key;
            key.time = last = keyTime(k, last, where);
            // The fallback for a missing value is the neutral one for its kind: 0 for angles and
            // offsets, 1 for scale. A scale key holding just "x" therefore leaves y at 1 instead
            // of flattening the bone.
            switch (tl.kind) {
                case Timeline::Kind::Rotate:
                    // The angle may be stored under either name; "angle" wins when both are
                    // present.
                    key.value[0] = k.contains("angle") ? number(k, "angle", 0, where) : number(k, "value", 0, where);
                    break;
                case Timeline::Kind::Translate:
                    // Offsets are lengths and take the file scale, like the bone positions they go
                    // with.
                    key.value[0] = number(k, "x", 0, where) * scale_;
                    key.value[1] = number(k, "y", 0, where) * scale_;
                    break;
                case Timeline::Kind::Scale:
                    key.value[0] = number(k, "x", 1, where);
                    key.value[1] = number(k, "y", 1, where);
                    break;
                case Timeline::Kind::Color: {
                    Color4F c = color(k, "color", where);
                    key.value[0] = c.r;
                    key.value[1] = c.g;
                    key.value[2] = c.b;
                    key.value[3] = c.a;
                    break;
                }
            }
            key.curve = curve(k, where);
            tl.keys.push_back(key);
        }
        if (!tl.keys.empty()) a.duration = std::max(a.duration, tl.keys.back().time);
    }

public:
    // What the file holds that this runtime does not draw, by kind.
    std::set<std::string> skipped_;

private:
    const Atlas& atlas_;
    float scale_;
};

}  // namespace

SkeletonJson::SkeletonJson(std::shared_ptr<const Atlas> atlas) : atlas_(std::move(atlas)) {}

// Parses, then reads, in two separate try blocks, so broken JSON and valid JSON with wrong
// contents give different error texts. The data is handed out only after the whole read has
// succeeded.
std::shared_ptr<SkeletonData> SkeletonJson::readSkeletonData(const std::string& json) {
    error_.clear();
    if (!atlas_) {
        error_ = "No atlas to read the skeleton with";
        return nullptr;
    }
    Json root;
    try {
        root = Json::parse(json);
    } catch (const Json::parse_error& e) {
        error_ = "Invalid skeleton JSON at byte " + std::to_string(e.byte);
        return nullptr;
    } catch (const Json::exception& e) {
        // A number beyond double's range (1e400, a 310-digit integer) is not a parse error to the parser.
        error_ = std::string("Invalid skeleton JSON: ") + e.what();
        return nullptr;
    }
    auto data = std::make_shared<SkeletonData>();
    skipped_.clear();
    try {
        Reader reader(*atlas_, scale_);
        reader.read(root, *data);
        // Runs only after a full read, so a failed one leaves skipped_ empty. The set has removed
        // duplicates and sorted the kinds, giving for example "bone shear, mesh attachments".
        for (const std::string& kind : reader.skipped_) skipped_ += (skipped_.empty() ? "" : ", ") + kind;
    } catch (const ReadError& e) {
        error_ = e.text;
        return nullptr;
    } catch (const Json::exception& e) {
        // A value of an unexpected kind that the reader did not check for.
        error_ = std::string("Invalid skeleton data: ") + e.what();
        return nullptr;
    }
    // The attachments point into this atlas, so the data has to share ownership of it; otherwise
    // those pointers would dangle once the reader and its caller let go.
    data->atlas = atlas_;
    return data;
}

// Clears the error first, so that an empty text after a null result means the file could not be
// read. loadSkeletonData relies on this to choose its message. An engine must be current.
std::shared_ptr<SkeletonData> SkeletonJson::readSkeletonDataFile(const std::string& fileName) {
    error_.clear();
    auto text = Engine::current().files().readAsset(fileName);
    if (!text) return nullptr;
    return readSkeletonData(*text);
}

std::shared_ptr<SkeletonData> loadSkeletonData(const std::string& jsonFile, const std::string& atlasFile, float scale) {
    // Each line names its file; a damaged pair read again (no cache keeps a failure) is not reported again.
    const std::string key = "skeleton " + jsonFile + "\n" + atlasFile;
    std::string atlasError;
    // The atlas comes first because every region attachment is resolved against it during the
    // read.
    std::shared_ptr<const Atlas> atlas = Atlas::load(atlasFile, &atlasError);
    if (!atlas) {
        if (firstReportOf(key)) logTagged("skeleton", "Error reading atlas file. (%s: %s)", atlasFile.c_str(), atlasError.c_str());
        return nullptr;
    }
    SkeletonJson json(atlas);
    // Must come before the read, which hands the scale to the Reader.
    json.setScale(scale);
    auto data = json.readSkeletonDataFile(jsonFile);
    if (!data) {
        const std::string& why = json.getError();
        if (firstReportOf(key)) {
            if (why.empty()) logTagged("skeleton", "Error reading skeleton data file. (%s)", jsonFile.c_str());
            else logTagged("skeleton", "%s (%s)", why.c_str(), jsonFile.c_str());
        }
    } else if (!json.getSkipped().empty() && firstReportOf(key)) {
        logTagged("skeleton", "%s has parts this runtime does not draw: %s", jsonFile.c_str(), json.getSkipped().c_str());
    }
    return data;
}

}  // namespace engine
