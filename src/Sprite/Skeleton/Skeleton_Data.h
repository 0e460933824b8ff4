// Skeleton data read from a skeleton JSON text: bones, slots, skins with their attachments and the
// animations' timelines. Data are y-up as authored; the pose turns them for the screen.
#pragma once

#include <map>
#include <string>
#include <utility>
#include <vector>

class CSkeletonAtlas;

struct SkeletonBoneData {
    std::string name;
    int parent = -1;  // index of the parent bone, -1 for a root
    float length = 0, x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1;
    bool inheritRotation = true, inheritScale = true;
};

struct SkeletonColor {
    float r = 1, g = 1, b = 1, a = 1;
};

struct SkeletonSlotData {
    std::string name;
    int bone = 0;
    SkeletonColor color;
    std::string attachment;  // setup attachment, "" for none
};

enum class ESkeletonAttachment { Region, BoundingBox, Other };

struct SkeletonAttachment {
    std::string name;
    ESkeletonAttachment kind = ESkeletonAttachment::Region;
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
    // Region: the atlas region's index in its atlas, and the atlas (not owned).
    const CSkeletonAtlas* atlas = nullptr;
    int region = -1;
    // Bounding box: x, y pairs in the bone's space.
    std::vector<float> vertices;
};

struct SkeletonSkin {
    std::string name;
    std::map<std::pair<int, std::string>, SkeletonAttachment> attachments;  // (slot, name)
    const SkeletonAttachment* Find(int slot, const std::string& name) const;
};

enum class ESkeletonCurve { Linear, Stepped, Bezier };

struct SkeletonCurve {
    ESkeletonCurve kind = ESkeletonCurve::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;
    // Eased fraction of the way from a key to the next for the linear fraction t in [0, 1].
    float Apply(float t) const;
};

struct SkeletonKey {
    float time = 0;
    float value[4] = {0, 0, 0, 0};  // angle; x, y; or r, g, b, a
    std::string name;               // attachment name, "" for none
    std::vector<int> drawOrder;     // slot indices in draw order; empty for the setup order
    SkeletonCurve curve;
};

enum class ESkeletonTimeline { Rotate, Translate, Scale, Attachment, Color, DrawOrder };

struct SkeletonTimeline {
    ESkeletonTimeline kind = ESkeletonTimeline::Rotate;
    int target = 0;  // bone or slot index; unused for draw order
    std::vector<SkeletonKey> keys;  // sorted by time
};

struct SkeletonAnimation {
    std::string name;
    float duration = 0;
    std::vector<SkeletonTimeline> timelines;
};

class CSkeletonData {
public:
    float width = 0, height = 0;
    std::vector<SkeletonBoneData> bones;  // parents before their children
    std::vector<SkeletonSlotData> slots;
    std::vector<SkeletonSkin> skins;
    std::vector<SkeletonAnimation> animations;
    int defaultSkin = -1;  // the skin named "default", -1 without one
    // Kinds of content read but not supported (one line each for the console).
    std::vector<std::string> ignored;

    // Reads the JSON text; region attachments take their regions from the atlas (null: regions are
    // not resolved). False with the reason in `error` when the text does not read.
    bool Read(const char* text, size_t length, const CSkeletonAtlas* atlas, std::string& error);

    int FindBone(const std::string& name) const;
    int FindSlot(const std::string& name) const;
    int FindSkin(const std::string& name) const;
    const SkeletonAnimation* FindAnimation(const std::string& name) const;
};
