/*
 * Builds a skeleton from JSON text: bones, slots, skins with their attachments, and animations.
 * CSkeletonData::Read parses the text and hands the tree to CSkeletonReader, which fills the data
 * in a fixed order because later sections refer to earlier ones by name and store the index found.
 * The Data helpers fetch members with defaults and throw SkeletonReadError on bad values; Read
 * catches it, empties the data and reports the reason. Features that are recognised but not
 * supported do not fail the reading and are listed once each in ignored.
 */
#include "Sprite/Skeleton/Skeleton_Data.h"

#include <json-c/json.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "Sprite/Skeleton/Skeleton_Atlas.h"
#include "Support/Support_ShownText.h"

namespace {

// Bounding boxes and timelines longer than this are refused as damaged.
constexpr size_t kDataMaxItems = 1u << 20;

// Gives back the reference on the root, which frees the tree with it. Values fetched by the
// helpers are borrowed from that tree and are not released one by one.
struct CJsonPut {
    void operator()(json_object* o) const { json_object_put(o); }
};

// Reading fails by throwing this reason; Read turns it into its error text.
struct SkeletonReadError {
    std::string reason;
};

[[noreturn]] void DataFail(const std::string& reason)
{
    throw SkeletonReadError{reason};
}

// Yields nullptr for a missing key, a JSON null and an object that is itself absent or of another
// type. Lookups can therefore be chained without checks, and the callers fall back to their
// defaults.
json_object* DataMember(json_object* object, const char* key)
{
    json_object* value = nullptr;
    if (object && json_object_is_type(object, json_type_object) && json_object_object_get_ex(object, key, &value))
        return value;
    return nullptr;
}

float DataNumber(json_object* object, const char* key, float fallback)
{
    json_object* value = DataMember(object, key);
    if (!value || json_object_is_type(value, json_type_null))
        return fallback;
    // Numbers written as text are refused, not converted.
    if (!json_object_is_type(value, json_type_double) && !json_object_is_type(value, json_type_int))
        DataFail(std::string("\"") + key + "\" is not a number");
    const double d = json_object_get_double(value);
    // The limit lies just below the largest float, about 3.4e38, so the narrowing cast cannot
    // overflow.
    if (!std::isfinite(d) || std::fabs(d) > 3.0e38)
        DataFail(std::string("\"") + key + "\" is not a finite number");
    return static_cast<float>(d);
}

bool DataBool(json_object* object, const char* key, bool fallback)
{
    json_object* value = DataMember(object, key);
    // Other types are not refused here, unlike in DataNumber: json-c converts them to a truth
    // value.
    return value ? json_object_get_boolean(value) != 0 : fallback;
}

std::string DataString(json_object* object, const char* key, const std::string& fallback)
{
    json_object* value = DataMember(object, key);
    if (!value || json_object_is_type(value, json_type_null))
        return fallback;
    if (!json_object_is_type(value, json_type_string))
        DataFail(std::string("\"") + key + "\" is not a text");
    return json_object_get_string(value);
}

// A missing list comes back as nullptr, which DataLength counts as 0, so loops over it do not run.
// A value of another type fails.
json_object* DataArray(json_object* object, const char* key)
{
    json_object* value = DataMember(object, key);
    if (value && !json_object_is_type(value, json_type_array))
        DataFail(std::string("\"") + key + "\" is not a list");
    return value;
}

json_object* DataObject(json_object* object, const char* key)
{
    json_object* value = DataMember(object, key);
    if (value && !json_object_is_type(value, json_type_object))
        DataFail(std::string("\"") + key + "\" is not an object");
    return value;
}

size_t DataLength(json_object* array)
{
    return array ? json_object_array_length(array) : 0;
}

// Reads two digits from position at, so the caller must ensure they exist; DataColor does so by
// its length check. "80" gives 8, then 8 * 16 + 0 = 128.
int DataHex(const std::string& text, size_t at)
{
    int v = 0;
    for (size_t i = at; i < at + 2; ++i) {
        const char c = text[i];
        v *= 16;
        if (c >= '0' && c <= '9')
            v += c - '0';
        else if (c >= 'a' && c <= 'f')
            v += c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            v += c - 'A' + 10;
        else
            DataFail("colour \"" + text + "\" is not RRGGBBAA");
    }
    return v;
}

SkeletonColor DataColor(const std::string& text)
{
    if (text.size() != 8)
        DataFail("colour \"" + text + "\" is not RRGGBBAA");
    // Maps 0 to 255 onto 0 to 1: "FF8000FF" becomes red 1, green 128/255, blue 0 and alpha 1.
    return {DataHex(text, 0) / 255.0f, DataHex(text, 2) / 255.0f, DataHex(text, 4) / 255.0f,
            DataHex(text, 6) / 255.0f};
}

// Position, rotation and scales of a bone or a region attachment.
template <typename Item>
void DataPlacement(json_object* object, Item& item)
{
    item.x = DataNumber(object, "x", 0);
    item.y = DataNumber(object, "y", 0);
    item.rotation = DataNumber(object, "rotation", 0);
    item.scaleX = DataNumber(object, "scaleX", 1);
    item.scaleY = DataNumber(object, "scaleY", 1);
}

// Index of the item of that name, -1 when none has it.
template <typename Item>
int DataIndexOf(const std::vector<Item>& items, const std::string& name)
{
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].name == name)
            return static_cast<int>(i);
    return -1;
}

// The name of a new bone or slot: present and not taken yet.
template <typename Item>
std::string DataNewName(json_object* object, const std::vector<Item>& items, const char* kind)
{
    // A list entry that is not an object also ends up here without a name and is refused by the
    // next test.
    std::string name = DataString(object, "name", "");
    if (name.empty())
        DataFail(std::string("a ") + kind + " has no name");
    if (DataIndexOf(items, name) >= 0)
        DataFail(std::string("two ") + kind + "s are named \"" + name + "\"");
    return name;
}

// Index of the named item, failing with the kind when none has the name.
template <typename Item>
int DataExisting(const std::vector<Item>& items, const std::string& name, const char* kind)
{
    const int index = DataIndexOf(items, name);
    if (index < 0)
        DataFail(std::string("no ") + kind + " is named \"" + name + "\"");
    return index;
}

// Fills one CSkeletonData from a parsed tree. It holds references to the data and the atlas and
// owns neither, and a failure leaves by exception with the data half filled, so the caller must
// discard it.
class CSkeletonReader {
public:
    CSkeletonReader(CSkeletonData& data, const CSkeletonAtlas* atlas) : m_data(data), m_atlas(atlas) {}

    void Read(json_object* root)
    {
        if (!json_object_is_type(root, json_type_object))
            DataFail("the skeleton text is not a JSON object");
        json_object* skeleton = DataObject(root, "skeleton");
        m_data.width = DataNumber(skeleton, "width", 0);
        m_data.height = DataNumber(skeleton, "height", 0);
        // The order matters: slots look up bones, skins look up slots, and animations look up
        // both. Bones are also put into their final order before a slot stores a bone index.
        ReadBones(DataArray(root, "bones"));
        ReadSlots(DataArray(root, "slots"));
        for (const char* kind : {"ik", "transform", "path"})
            if (DataLength(DataArray(root, kind)) > 0)
                Ignore(std::string(kind) + " constraints");
        ReadSkins(DataObject(root, "skins"));
        json_object* animations = DataObject(root, "animations");
        if (animations) {
            json_object_object_foreach(animations, name, value) ReadAnimation(name, value);
        }
    }

private:
    CSkeletonData& m_data;
    const CSkeletonAtlas* m_atlas;
    std::set<std::string> m_ignored;

    void Ignore(const std::string& kind)
    {
        // The set keeps repeats out, while the vector keeps the order in which the kinds were
        // first met.
        if (m_ignored.insert(kind).second)
            m_data.ignored.push_back(kind);
    }

    int Bone(const std::string& name) { return DataExisting(m_data.bones, name, "bone"); }
    int Slot(const std::string& name) { return DataExisting(m_data.slots, name, "slot"); }

    void ReadBones(json_object* bones)
    {
        // Parent names are held back until all the bones are known, since a bone may be listed
        // before its parent. The entries run parallel to m_data.bones.
        std::vector<std::string> parents;
        for (size_t i = 0; i < DataLength(bones); ++i) {
            json_object* b = json_object_array_get_idx(bones, i);
            SkeletonBoneData bone;
            bone.name = DataNewName(b, m_data.bones, "bone");
            bone.length = DataNumber(b, "length", 0);
            DataPlacement(b, bone);
            bone.inheritRotation = DataBool(b, "inheritRotation", true);
            bone.inheritScale = DataBool(b, "inheritScale", true);
            if (DataMember(b, "shearX") || DataMember(b, "shearY"))
                Ignore("bone shear");
            parents.push_back(DataString(b, "parent", ""));
            m_data.bones.push_back(bone);
        }
        for (size_t i = 0; i < parents.size(); ++i)
            m_data.bones[i].parent = parents[i].empty() ? -1 : Bone(parents[i]);
        // Must come after the parents are resolved, as it walks the parent indices and renumbers
        // them.
        OrderBones();
    }

    // Reorders the bones so that each parent comes before its children; a cycle is refused.
    void OrderBones()
    {
        const size_t count = m_data.bones.size();
        // order lists old indices in their new sequence, and place maps an old index to its new
        // one, with -1 for a bone not placed yet.
        std::vector<int> order, place(count, -1);
        std::vector<char> visiting(count, 0);
        for (size_t start = 0; start < count; ++start) {
            std::vector<int> chain;
            int at = static_cast<int>(start);
            // Climbs from the bone to the root or to an ancestor already placed, collecting the
            // bones on the way.
            while (at >= 0 && place[static_cast<size_t>(at)] < 0) {
                // Marks are never cleared, because a finished chain has all its bones placed and
                // the loop stops at those. A marked bone without a place is thus on the current
                // chain, which means a cycle.
                if (visiting[static_cast<size_t>(at)])
                    DataFail("the parents of bone \"" + m_data.bones[static_cast<size_t>(at)].name + "\" form a cycle");
                visiting[static_cast<size_t>(at)] = 1;
                chain.push_back(at);
                at = m_data.bones[static_cast<size_t>(at)].parent;
            }
            // The chain runs from child to ancestor, so walking it backwards places parents first.
            // If bone 0 has parent 2, 2 has parent 1 and 1 is a root, the chain 0, 2, 1 yields the
            // order 1, 2, 0.
            for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
                place[static_cast<size_t>(*it)] = static_cast<int>(order.size());
                order.push_back(*it);
            }
        }
        std::vector<SkeletonBoneData> sorted;
        for (int index : order) {
            SkeletonBoneData bone = m_data.bones[static_cast<size_t>(index)];
            // Parent indices still count in the old order. In that example bone 0 moves to index 2
            // and its parent 2 becomes 1.
            if (bone.parent >= 0)
                bone.parent = place[static_cast<size_t>(bone.parent)];
            sorted.push_back(bone);
        }
        m_data.bones = std::move(sorted);
    }

    void ReadSlots(json_object* slots)
    {
        for (size_t i = 0; i < DataLength(slots); ++i) {
            json_object* s = json_object_array_get_idx(slots, i);
            SkeletonSlotData slot;
            slot.name = DataNewName(s, m_data.slots, "slot");
            // A slot must have a bone: a missing name becomes empty, and no bone can have an empty
            // name, so the lookup fails.
            slot.bone = Bone(DataString(s, "bone", ""));
            slot.color = DataColor(DataString(s, "color", "FFFFFFFF"));
            // Only the name is kept. It is not checked against the skins, which are read later.
            slot.attachment = DataString(s, "attachment", "");
            m_data.slots.push_back(slot);
        }
    }

    void ReadSkins(json_object* skins)
    {
        if (!skins)
            return;
        json_object_object_foreach(skins, skinName, slotsOfSkin) {
            if (!json_object_is_type(slotsOfSkin, json_type_object))
                DataFail(std::string("skin \"") + skinName + "\" is not an object");
            SkeletonSkin skin;
            skin.name = skinName;
            json_object_object_foreach(slotsOfSkin, slotName, attachments) {
                const int slot = Slot(slotName);
                if (!json_object_is_type(attachments, json_type_object))
                    DataFail(std::string("the attachments of slot \"") + slotName + "\" are not an object");
                json_object_object_foreach(attachments, attachmentName, a) {
                    // Keyed by slot and name together, so different slots of a skin may use the
                    // same attachment name.
                    skin.attachments[{slot, attachmentName}] = ReadAttachment(attachmentName, a);
                }
            }
            // The size before the push is the index this skin is about to get.
            if (skin.name == "default")
                m_data.defaultSkin = static_cast<int>(m_data.skins.size());
            m_data.skins.push_back(std::move(skin));
        }
    }

    SkeletonAttachment ReadAttachment(const std::string& name, json_object* a)
    {
        if (!json_object_is_type(a, json_type_object))
            DataFail("attachment \"" + name + "\" is not an object");
        SkeletonAttachment attachment;
        attachment.name = name;
        const std::string type = DataString(a, "type", "region");
        if (type == "region") {
            DataPlacement(a, attachment);
            attachment.width = DataNumber(a, "width", 32);
            attachment.height = DataNumber(a, "height", 32);
            if (m_atlas) {
                // The region name is the path if given, otherwise the name member, otherwise the
                // key under which the attachment is listed.
                const std::string path = DataString(a, "path", DataString(a, "name", name));
                // The attachment keeps a pointer to the atlas and an index into its regions, so
                // the atlas must outlive the skeleton data and keep its regions in place. Without
                // an atlas no region is looked up.
                attachment.atlas = m_atlas;
                attachment.region = m_atlas->FindRegion(path);
                if (attachment.region < 0)
                    DataFail("the atlas has no region \"" + path + "\"");
            }
        } else if (type == "boundingbox") {
            attachment.kind = ESkeletonAttachment::BoundingBox;
            json_object* vertices = DataArray(a, "vertices");
            const float count = DataNumber(a, "vertexCount", 0);
            const size_t length = DataLength(vertices);
            // Plain vertices are x, y pairs, so a vertexCount of 4 needs exactly 8 numbers. The
            // range is tested before the cast to size_t, which would be undefined for a negative
            // or huge float.
            if (count < 0 || count > static_cast<float>(kDataMaxItems) || length != 2 * static_cast<size_t>(count)) {
                attachment.kind = ESkeletonAttachment::Other;  // weighted or damaged: bounds nothing
                Ignore("weighted bounding boxes");
                return attachment;
            }
            for (size_t i = 0; i < length; ++i) {
                json_object* v = json_object_array_get_idx(vertices, i);
                const double d = json_object_get_double(v);
                if (!std::isfinite(d) || std::fabs(d) > 3.0e38)
                    DataFail("bounding box \"" + name + "\" has a vertex that is not a finite number");
                attachment.vertices.push_back(static_cast<float>(d));
            }
        } else {
            attachment.kind = ESkeletonAttachment::Other;
            Ignore(type + " attachments");
        }
        return attachment;
    }

    SkeletonCurve ReadCurve(json_object* key)
    {
        SkeletonCurve curve;
        // Without a curve, or with a text other than "stepped", the key keeps the default curve.
        json_object* c = DataMember(key, "curve");
        if (!c)
            return curve;
        if (json_object_is_type(c, json_type_string)) {
            if (std::string(json_object_get_string(c)) == "stepped")
                curve.kind = ESkeletonCurve::Stepped;
            return curve;
        }
        if (!json_object_is_type(c, json_type_array) || json_object_array_length(c) != 4)
            DataFail("a curve is not \"stepped\" nor four numbers");
        float v[4];
        for (size_t i = 0; i < 4; ++i) {
            const double d = json_object_get_double(json_object_array_get_idx(c, i));
            if (!std::isfinite(d))
                DataFail("a curve holds a number that is not finite");
            v[i] = static_cast<float>(d);
        }
        curve.kind = ESkeletonCurve::Bezier;
        // The x values of both control points are held within 0 to 1, so the curve never runs back
        // in time and has one value for each moment. The y values stay free, which allows a curve
        // to overshoot.
        curve.cx1 = std::clamp(v[0], 0.0f, 1.0f);
        curve.cy1 = v[1];
        curve.cx2 = std::clamp(v[2], 0.0f, 1.0f);
        curve.cy2 = v[3];
        return curve;
    }

    // Reads a list of keys, `fields` numbers each under the given names with their defaults.
    SkeletonTimeline ReadKeys(json_object* keys, ESkeletonTimeline kind, int target, float& duration)
    {
        // Keys of all timeline kinds pass through here; kind selects the members read and target
        // is stored as given. An empty list still yields a timeline, one without keys.
        if (!json_object_is_type(keys, json_type_array))
            DataFail("a timeline is not a list");
        if (json_object_array_length(keys) > kDataMaxItems)
            DataFail("a timeline is too long");
        SkeletonTimeline timeline;
        timeline.kind = kind;
        timeline.target = target;
        for (size_t i = 0; i < json_object_array_length(keys); ++i) {
            json_object* k = json_object_array_get_idx(keys, i);
            SkeletonKey key;
            key.time = DataNumber(k, "time", 0);
            if (key.time < 0)
                DataFail("a key has a negative time");
            key.curve = ReadCurve(k);
            switch (kind) {
            case ESkeletonTimeline::Rotate:
                key.value[0] = DataNumber(k, "angle", 0);
                break;
            case ESkeletonTimeline::Translate:
                key.value[0] = DataNumber(k, "x", 0);
                key.value[1] = DataNumber(k, "y", 0);
                break;
            case ESkeletonTimeline::Scale:
                // A missing scale defaults to 1, where angles and translations default to 0, so
                // that leaving it out changes nothing.
                key.value[0] = DataNumber(k, "x", 1);
                key.value[1] = DataNumber(k, "y", 1);
                break;
            case ESkeletonTimeline::Color: {
                const SkeletonColor c = DataColor(DataString(k, "color", "FFFFFFFF"));
                key.value[0] = c.r;
                key.value[1] = c.g;
                key.value[2] = c.b;
                key.value[3] = c.a;
                break;
            }
            case ESkeletonTimeline::Attachment:
                // An absent or null name becomes the empty string.
                key.name = DataString(k, "name", "");
                break;
            case ESkeletonTimeline::DrawOrder:
                key.drawOrder = ReadDrawOrder(DataArray(k, "offsets"));
                break;
            }
            // duration refers to the animation's own field, so it grows to the latest key time
            // over all its timelines.
            duration = std::max(duration, key.time);
            timeline.keys.push_back(std::move(key));
        }
        // Keys may be listed in any order, but the timeline holds them by rising time. The stable
        // sort keeps keys of equal time in their listed order.
        std::stable_sort(timeline.keys.begin(), timeline.keys.end(),
                         [](const SkeletonKey& a, const SkeletonKey& b) { return a.time < b.time; });
        return timeline;
    }

    // The draw order of a key: the listed slots moved by their offsets, the others in setup order
    // in the places left.
    std::vector<int> ReadDrawOrder(json_object* offsets)
    {
        // No offsets at all give an empty order, while an empty list gives the full setup order.
        if (!offsets)
            return {};
        const int count = static_cast<int>(m_data.slots.size());
        // order[i] is the slot at draw position i, with -1 for a free place. moved marks the slots
        // that have an offset.
        std::vector<int> order(static_cast<size_t>(count), -1);
        std::vector<char> moved(static_cast<size_t>(count), 0);
        for (size_t i = 0; i < json_object_array_length(offsets); ++i) {
            json_object* o = json_object_array_get_idx(offsets, i);
            const int slot = Slot(DataString(o, "slot", ""));
            const float offset = DataNumber(o, "offset", 0);
            // The offset counts from the slot's setup index, not from where earlier entries have
            // left it.
            const float place = static_cast<float>(slot) + offset;
            // Refuses a slot listed twice, a place out of range and a place already taken. The
            // range tests must stay ahead of the lookup in order, which uses the place as an
            // index.
            if (moved[static_cast<size_t>(slot)] || place < 0 || place >= static_cast<float>(count) ||
                order[static_cast<size_t>(place)] >= 0)
                DataFail("a draw order offset places slot \"" + m_data.slots[static_cast<size_t>(slot)].name +
                         "\" outside the slots or over another");
            moved[static_cast<size_t>(slot)] = 1;
            order[static_cast<size_t>(place)] = slot;
        }
        int next = 0;
        // With four slots and slot 0 moved by 2, order starts as -1, -1, 0, -1 and is filled to 1,
        // 2, 0, 3. There are as many free places as unmoved slots, so next cannot run past the
        // end.
        for (int& entry : order) {
            if (entry >= 0)
                continue;
            while (moved[static_cast<size_t>(next)])
                ++next;
            entry = next++;
        }
        return order;
    }

    void ReadAnimation(const std::string& name, json_object* a)
    {
        if (!json_object_is_type(a, json_type_object))
            DataFail("animation \"" + name + "\" is not an object");
        SkeletonAnimation animation;
        animation.name = name;
        if (json_object* bones = DataObject(a, "bones")) {
            json_object_object_foreach(bones, boneName, timelines) {
                const int bone = Bone(boneName);
                // Looks for the known timeline names only, so timelines are stored in this order
                // whatever the order in the text. A bone or slot that does not exist fails the
                // reading.
                for (const auto& [key, kind] : {std::pair{"rotate", ESkeletonTimeline::Rotate},
                                                std::pair{"translate", ESkeletonTimeline::Translate},
                                                std::pair{"scale", ESkeletonTimeline::Scale}})
                    if (json_object* keys = DataMember(timelines, key))
                        animation.timelines.push_back(ReadKeys(keys, kind, bone, animation.duration));
                if (DataMember(timelines, "shear"))
                    Ignore("shear timelines");
            }
        }
        if (json_object* slots = DataObject(a, "slots")) {
            json_object_object_foreach(slots, slotName, timelines) {
                const int slot = Slot(slotName);
                for (const auto& [key, kind] : {std::pair{"attachment", ESkeletonTimeline::Attachment},
                                                std::pair{"color", ESkeletonTimeline::Color}})
                    if (json_object* keys = DataMember(timelines, key))
                        animation.timelines.push_back(ReadKeys(keys, kind, slot, animation.duration));
            }
        }
        // A draw order concerns all the slots together, so the target 0 does not select one.
        if (json_object* keys = DataMember(a, "drawOrder"))
            animation.timelines.push_back(ReadKeys(keys, ESkeletonTimeline::DrawOrder, 0, animation.duration));
        for (const char* other : {"ik", "transform", "paths", "deform"})
            if (DataMember(a, other))
                Ignore(std::string(other) + " timelines");
        m_data.animations.push_back(std::move(animation));
    }
};

}  // namespace

// The result points into this skin and must not be used after the skin is gone; nullptr means the
// slot has no attachment of that name here.
const SkeletonAttachment* SkeletonSkin::Find(int slot, const std::string& name) const
{
    const auto it = attachments.find({slot, name});
    return it == attachments.end() ? nullptr : &it->second;
}

bool CSkeletonData::Read(const char* text, size_t length, const CSkeletonAtlas* atlas, std::string& error)
{
    *this = CSkeletonData();
    // Any earlier content has been dropped by now, so pointers and indices taken from it no longer
    // hold, even if the reading fails.
    std::unique_ptr<json_tokener, decltype(&json_tokener_free)> tokener(json_tokener_new(), &json_tokener_free);
    // The parser takes the length as an int, so longer texts are refused before the cast below.
    if (!tokener || length > static_cast<size_t>(INT32_MAX)) {
        error = "the skeleton text is too long";
        return false;
    }
    std::unique_ptr<json_object, CJsonPut> root(
        json_tokener_parse_ex(tokener.get(), text, static_cast<int>(length)));
    if (!root || json_tokener_get_error(tokener.get()) != json_tokener_success) {
        const json_tokener_error e = json_tokener_get_error(tokener.get());
        // json_tokener_continue is not an error to json-c: it asks for more input. As the whole
        // text was given at once, it means that the text is cut off.
        error = std::string("the skeleton text is not JSON: ") +
                (e == json_tokener_continue ? "it ends too early" : json_tokener_error_desc(e));
        return false;
    }
    try {
        // The reader throws from any depth, and the handler resets the data, so a failed reading
        // leaves an empty skeleton, not a partial one.
        CSkeletonReader(*this, atlas).Read(root.get());
    } catch (const SkeletonReadError& e) {
        *this = CSkeletonData();
        // The reason quotes names of the file: packgame and the runner show it escaped.
        error = Support_ShownText(e.reason, std::string::npos);
        return false;
    }
    return true;
}

// The index counts in the sorted order, parents first, which may differ from the order in the
// text. Like FindSlot and FindSkin, it gives -1 for an unknown name.
int CSkeletonData::FindBone(const std::string& name) const
{
    return DataIndexOf(bones, name);
}

int CSkeletonData::FindSlot(const std::string& name) const
{
    return DataIndexOf(slots, name);
}

int CSkeletonData::FindSkin(const std::string& name) const
{
    return DataIndexOf(skins, name);
}

const SkeletonAnimation* CSkeletonData::FindAnimation(const std::string& name) const
{
    const int index = DataIndexOf(animations, name);
    // Points into the animations vector, so it stays valid only until that vector changes or the
    // data is read again.
    return index < 0 ? nullptr : &animations[static_cast<size_t>(index)];
}
