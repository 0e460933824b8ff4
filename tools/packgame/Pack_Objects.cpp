// "OBJT": objects with their flags, parent, physics settings and event code.
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include <json-c/json.h>

#include "packgame/Pack_Code.h"
#include "packgame/Pack_Events.h"
#include "packgame/Pack_JsonKeys.h"
#include "packgame/Pack_Writers.h"
#include "Object/Event_Main.h"
#include "Physics/Physics_Polygon.h"
#include "Support/Support_ShownText.h"

namespace packgame {

namespace {

// An object's physics settings, kept in double precision until WritePhysics narrows them to float.
// An object without a "physics" key goes into the file with these initial values, since the fields
// are written whether or not physics is enabled.
struct SPhysics {
    bool enabled = false;
    bool sensor = false;
    // 0 is a circle, 1 a box and 2 a free shape. ReadPhysics sets it from the shape's name, and 1
    // agrees with the "box" it starts from.
    int32_t shape = 1;
    double density = 0.5;
    double restitution = 0.1;
    int32_t group = 0;
    double linearDamping = 0.1;
    double angularDamping = 0.1;
    double friction = 0.2;
    bool awake = true;
    bool kinematic = false;
    // Pairs of x and y in pixels. A circle written as [[0, 0], [16, 0]] has a radius of 16.
    std::vector<std::pair<double, double>> points;
};

// An event's code (or in a compiled game its code id) and its game.json key.
struct SEventCode {
    std::string source;
    // Kept as written in game.json, because errors quote it and WriteEvents takes the text after
    // its colon.
    std::string key;
    int32_t codeId = -1;
};

// One object, held in memory between the reading pass and the writing pass. The sprite, mask and
// parent are indices by resource kind, with -1 for none.
struct SObject {
    std::string name;
    int32_t sprite = -1;
    int32_t mask = -1;
    int32_t parent = -1;
    bool visible = true;
    bool solid = false;
    bool persistent = false;
    int32_t depth = 0;
    SPhysics physics;
    // Ordered by (type, subtype), as they are written.
    std::map<std::pair<int, int>, SEventCode> events;
};

// An optional resource reference: the index of the named resource, -1 when the key is absent.
bool ReadReference(CPackContext& ctx, CPackObject& obj, const char* key, EPackKind kind, const char* kindName,
                   int32_t& out)
{
    std::string name;
    if (!obj.Has(key))
        return true;
    if (!obj.String(key, name))
        return false;
    // The name is looked up in ctx, not among the objects read so far, so a parent may stand later
    // in the list than its child. Nothing here registers names, so they must be in ctx before this
    // runs.
    out = ctx.Find(kind, name);
    if (out < 0)
        return ctx.Fail(obj.Key(key), std::string("unknown ") + kindName + " " + Pack_Quoted(name));
    return true;
}

// Appends each [x, y] of "points" to out.points. Only the form of the values is checked here; how
// many points a shape needs is decided in ReadPhysics, and only when physics is enabled.
bool ReadShapePoints(CPackContext& ctx, CPackObject& physics, SPhysics& out)
{
    json_object* points = nullptr;
    if (!physics.Array("points", points))
        return false;
    // An absent list counts as empty, which is fine for an object whose physics is off.
    const size_t count = points != nullptr ? json_object_array_length(points) : 0;
    for (size_t i = 0; i < count; ++i) {
        json_object* point = json_object_array_get_idx(points, i);
        const std::string key = Pack_ElementKey(physics.Key("points"), i);
        // Exactly two elements are wanted: [4] and [4, 8, 0] are both refused.
        if (!json_object_is_type(point, json_type_array) || json_object_array_length(point) != 2)
            return ctx.Fail(key, "expected [x, y]");
        double xy[2];
        for (size_t c = 0; c < 2; ++c) {
            json_object* value = json_object_array_get_idx(point, c);
            if (!json_object_is_type(value, json_type_int) && !json_object_is_type(value, json_type_double))
                return ctx.Fail(key, "expected [x, y] of numbers");
            // Integers and doubles both arrive as double. A value such as 1e39 is finite here but
            // beyond the float limit of about 3.4e38, so the check that follows has to look at the
            // narrowed value.
            xy[c] = json_object_get_double(value);
            // The data file holds single-precision numbers.
            if (!std::isfinite(static_cast<float>(xy[c])))
                return ctx.Fail(key, "a number too large for the data file");
        }
        out.points.emplace_back(xy[0], xy[1]);
    }
    return true;
}

// The runner's check of a polygon, on the values the data file holds scaled into metres as the
// runner scales them (single precision, image scale 1), at the scale where they are smallest.
bool CheckPolygon(CPackContext& ctx, const std::string& key, const std::string& shape,
                  const std::vector<std::pair<double, double>>& given, const SPackPhysicsScale& scale)
{
    // The scale and each coordinate are narrowed to float before they are multiplied. Multiplying
    // in double could round differently, and a borderline polygon might then pass here and fail in
    // the runner. At 0.1 metres per pixel, an x of 64 is checked as about 6.4.
    const float metres = static_cast<float>(scale.metresPerPixel);
    std::vector<PhysicsPoint> points;
    for (const auto& [x, y] : given)
        points.push_back({static_cast<float>(x) * metres, static_cast<float>(y) * metres});
    const PhysicsPolygonCheck check = Physics_CheckPolygon(points.data(), points.size());
    std::string hint;
    // Only None accepts the polygon. The other cases choose a hint, which the final Fail puts
    // after the fault's own text.
    switch (check.fault) {
    case PhysicsPolygonFault::None:
        return true;
    case PhysicsPolygonFault::AntiClockwise:
        hint = "list the points clockwise as seen on the screen (y grows downwards)";
        break;
    case PhysicsPolygonFault::NotConvex:
        hint = "the points must go round a convex outline in order, clockwise on the screen";
        break;
    case PhysicsPolygonFault::OneLine:
        // Two mistakes lead to this fault, a repeated corner and a point lying along a straight
        // line; samePlace tells them apart so that the hint fits.
        hint = check.samePlace ? "give each corner once" : "every point must be a corner where the outline turns";
        break;
    case PhysicsPolygonFault::NoArea: {
        char text[256];
        // A length in metres divided by metres per pixel gives pixels, so the least distance shown
        // doubles when the scale is halved. The room is named because its scale is the one that
        // makes the shape too small.
        std::snprintf(text, sizeof text,
                      "at pixels_to_metres %g (%s) the physics library takes no shape this small (corners %g "
                      "pixels apart at the least): make it larger",
                      scale.metresPerPixel,
                      scale.room.empty() ? "the default; no room has physics"
                                         : ("room " + Support_ShownText(scale.room)).c_str(),
                      0.5 * PHYSICS_LINEAR_SLOP / scale.metresPerPixel);
        hint = text;
        break;
    }
    }
    return ctx.Fail(key, "the " + shape + " " + Physics_PolygonFaultText(check) + "; " + hint);
}

// Works in three steps: it reads the fields in one chain that stops at the first failure, turns
// the shape's name into its number, and then applies the point rules. Disabled physics skips the
// last step, so its points may be missing or form no valid outline, but they still have to be
// well-formed numbers.
bool ReadPhysics(CPackContext& ctx, CPackObject& object, const SPackPhysicsScale& scale, SPhysics& out)
{
    if (!object.Has("physics"))
        return true;
    CPackObject physics(ctx, object.Get("physics"), object.Key("physics"));
    std::string shape = "box";
    if (!physics.CheckKeys({"enabled", "sensor", "shape", "density", "restitution", "group", "linear_damping",
                            "angular_damping", "friction", "awake", "kinematic", "points"}) ||
        !physics.Bool("enabled", out.enabled) || !physics.Bool("sensor", out.sensor) ||
        !physics.String("shape", shape) || !physics.Number("density", out.density) ||
        !physics.Number("restitution", out.restitution) || !physics.Int32("group", out.group) ||
        !physics.Number("linear_damping", out.linearDamping) ||
        !physics.Number("angular_damping", out.angularDamping) || !physics.Number("friction", out.friction) ||
        !physics.Bool("awake", out.awake) || !physics.Bool("kinematic", out.kinematic) ||
        !ReadShapePoints(ctx, physics, out))
        return false;
    if (shape == "circle")
        out.shape = 0;
    else if (shape == "box")
        out.shape = 1;
    else if (shape == "shape")
        out.shape = 2;
    else
        return ctx.Fail(physics.Key("shape"), "unknown shape " + Pack_Quoted(shape) + " (circle, box or shape)");
    // The runner makes an enabled object's body from its points: a circle takes the x of the second
    // as its radius, a box or shape needs a polygon.
    if (!out.enabled)
        return true;
    // The size is tested first so that points[1] exists. Only its x counts: [[0, 0], [0, 12]] is
    // refused, while points after the second are accepted and written.
    if (out.shape == 0 && (out.points.size() < 2 || !(out.points[1].first > 0)))
        return ctx.Fail(physics.Key("points"), "a circle needs two points, the second's x (the radius) above 0, "
                                               "as [[0, 0], [radius, 0]]");
    // A box follows the same rule as a free shape, so it need not have four corners. The count is
    // settled before CheckPolygon looks at the outline.
    if (out.shape != 0 && (out.points.size() < 3 || out.points.size() > 8))
        return ctx.Fail(physics.Key("points"), "a " + shape + " needs 3 to 8 points, [x, y] in pixels from the "
                                               "instance's position, clockwise on the screen");
    return out.shape == 0 || CheckPolygon(ctx, physics.Key("points"), shape, out.points, scale);
}

// A key of the object at `where` as it is written, with its line in game.json: "'step:0' (line 4)".
std::string KeyWithLine(const CPackContext& ctx, const std::string& where, const std::string& key)
{
    // A line of 0 means that none is known, and the key is then shown alone.
    const size_t line = Pack_KeyLine(ctx.jsonText, where, key);
    return Pack_Quoted(key) + (line > 0 ? " (line " + std::to_string(line) + ")" : "");
}

// Stores each event's code under its parsed (type, subtype) pair, so the map puts the events in
// writing order whatever their order in game.json. An object without events is valid.
bool ReadEvents(CPackContext& ctx, CPackObject& object, SObject& out)
{
    if (!object.Has("events"))
        return true;
    const std::string where = object.Key("events");
    CPackObject events(ctx, object.Get("events"), where);
    if (!events.Valid())
        return false;
    json_object_object_foreach(events.Json(), key, value)
    {
        SPackEventId id;
        if (!Pack_ParseEventKey(ctx, where, key, id))
            return false;
        SEventCode code;
        code.key = key;
        if (!Pack_ReadCode(ctx, value, where + "." + key, code.source, &code.codeId))
            return false;
        // Different spellings can parse to the same pair. emplace then keeps the earlier entry,
        // which lets the error name both keys. The message uses key and not code.key, since code
        // may have been moved from by now.
        const auto [event, added] = out.events.emplace(std::make_pair(id.type, id.subtype), std::move(code));
        if (!added)
            return ctx.Fail(where, "event " + KeyWithLine(ctx, where, key) + " is given twice: " +
                                       KeyWithLine(ctx, where, event->second.key) + " is the same event");
    }
    return true;
}

// The chain stops at the first reader that fails, so later fields are not looked at. CheckKeys
// goes first, which means an unknown key is reported before any value is read.
bool ReadObject(CPackContext& ctx, CPackObject& object, const SPackPhysicsScale& scale, SObject& out)
{
    return object.CheckKeys(
               {"name", "sprite", "mask", "parent", "visible", "solid", "persistent", "depth", "physics", "events"}) &&
           object.String("name", out.name, true) &&
           ReadReference(ctx, object, "sprite", EPackKind::Sprite, "sprite", out.sprite) &&
           ReadReference(ctx, object, "mask", EPackKind::Sprite, "sprite", out.mask) &&
           ReadReference(ctx, object, "parent", EPackKind::Object, "object", out.parent) &&
           object.Bool("visible", out.visible) && object.Bool("solid", out.solid) &&
           object.Bool("persistent", out.persistent) && object.Int32("depth", out.depth) &&
           ReadPhysics(ctx, object, scale, out.physics) && ReadEvents(ctx, object, out);
}

// The runner follows parents until it runs out of them; a loop would never end.
bool CheckParents(CPackContext& ctx, const std::vector<SObject>& objects)
{
    // Walks up from every object in turn. A parent is an index into this same vector, and a walk
    // that reaches -1 has no loop.
    for (size_t start = 0; start < objects.size(); ++start) {
        int32_t at = objects[start].parent;
        for (size_t steps = 0; at >= 0; ++steps) {
            // Coming back to start catches 0 -> 1 -> 0. The step limit catches a chain that runs
            // into a loop without start in it: with three objects, 0 -> 1 -> 2 -> 1 never returns
            // to 0, but fails once steps reaches 4. Without the limit this check would itself run
            // for ever.
            if (static_cast<size_t>(at) == start || steps > objects.size())
                return ctx.Fail(Pack_ElementKey("objects", start) + ".parent",
                                "parent chain of " + Pack_Quoted(objects[start].name) + " loops back to itself");
            at = objects[static_cast<size_t>(at)].parent;
        }
    }
    return true;
}

// Appends the settings as 32-bit fields with nothing to mark them, so a reader knows them by
// position alone. Moving or adding one shifts everything after it.
void WritePhysics(CPackChunk& chunk, const SPhysics& physics, int version)
{
    chunk.U32(physics.enabled ? 1 : 0);
    chunk.U32(physics.sensor ? 1 : 0);
    chunk.I32(physics.shape);
    chunk.F32(static_cast<float>(physics.density));
    chunk.F32(static_cast<float>(physics.restitution));
    chunk.I32(physics.group);
    chunk.F32(static_cast<float>(physics.linearDamping));
    chunk.F32(static_cast<float>(physics.angularDamping));
    // The count stands apart from its points: from version 9 three more fields come between them.
    chunk.U32(static_cast<uint32_t>(physics.points.size()));
    // With three points, version 9 writes 9 + 3 + 6 = 18 words, or 72 bytes; version 8 leaves
    // these three out and writes 60 bytes.
    if (version >= 9) {
        chunk.F32(static_cast<float>(physics.friction));
        chunk.U32(physics.awake ? 1 : 0);
        chunk.U32(physics.kinematic ? 1 : 0);
    }
    for (const auto& [x, y] : physics.points) {
        chunk.F32(static_cast<float>(x));
        chunk.F32(static_cast<float>(y));
    }
}

// Twelve event-type lists, each {count, offsets of entries {subtype, action list}}. The code unit
// of an event is named as the runner names the one it compiles from source.
void WriteEvents(CPackContext& ctx, CPackChunk& chunk, const SObject& object, const std::string& where)
{
    using Event = SEventCode;
    // Every type gets a list, even one with no events, because a type is known only by its slot in
    // this outer list.
    const uint32_t typeSlots = chunk.BeginList(kPackEventTypes);
    for (int type = 0; type < kPackEventTypes; ++type) {
        chunk.SetListEntry(typeSlots, static_cast<uint32_t>(type));
        // Collected first because BeginList needs the count before any entry is written. The map
        // is sorted by type and then subtype, so the subtypes come out ascending. The pointers
        // refer into object.events, which does not change here.
        std::vector<std::pair<int, const Event*>> ofType;
        for (const auto& [id, event] : object.events) {
            if (id.first == type)
                ofType.emplace_back(id.second, &event);
        }
        const uint32_t entrySlots = chunk.BeginList(static_cast<uint32_t>(ofType.size()));
        for (size_t i = 0; i < ofType.size(); ++i) {
            // Set just before the entry's data is appended, so that the slot refers to the place
            // where that data begins.
            chunk.SetListEntry(entrySlots, static_cast<uint32_t>(i));
            chunk.U32(static_cast<uint32_t>(ofType[i].first));
            const Event& event = *ofType[i].second;
            // A collision key names the other object after its colon.
            const size_t colon = event.key.find(':');
            // Any colon is treated alike: the key step:0 gives "0" here, and a key without a colon
            // gives an empty text.
            const std::string other = colon != std::string::npos ? event.key.substr(colon + 1) : std::string();
            Pack_WriteActionList(ctx, chunk,
                                 {event.source, Event_CodeUnitName(object.name.c_str(), type, ofType[i].first, other.c_str()),
                                  where + "." + event.key, event.codeId});
        }
    }
}

// Writes one object's fields in the order the file fixes. The references are signed because -1
// stands for none. The physics part varies in length with the version and the points, so the
// events have no fixed distance from the start.
void WriteObject(CPackContext& ctx, CPackChunk& chunk, const SObject& object, const std::string& where)
{
    chunk.String(object.name);
    chunk.I32(object.sprite);
    chunk.U32(object.visible ? 1 : 0);
    chunk.U32(object.solid ? 1 : 0);
    chunk.I32(object.depth);
    chunk.U32(object.persistent ? 1 : 0);
    chunk.I32(object.parent);
    chunk.I32(object.mask);
    WritePhysics(chunk, object.physics, ctx.Version());
    WriteEvents(ctx, chunk, object, where + ".events");
}

}  // namespace

// Reads and checks all objects before it writes any, so bad input returns false without having
// touched the "OBJT" chunk.
bool Pack_WriteObjects(CPackContext& ctx, json_object* objects, const SPackPhysicsScale& scale)
{
    const size_t count = objects != nullptr ? json_object_array_length(objects) : 0;
    std::vector<SObject> read(count);
    for (size_t i = 0; i < count; ++i) {
        CPackObject object(ctx, json_object_array_get_idx(objects, i), Pack_ElementKey("objects", i));
        if (!object.Valid() || !ReadObject(ctx, object, scale, read[i]))
            return false;
    }
    // This has to wait until every object is read, since a parent can come later in the list.
    if (!CheckParents(ctx, read))
        return false;
    CPackChunk& chunk = ctx.Chunk("OBJT");
    // A null or empty array still makes the chunk, with a list of no entries.
    const uint32_t first = chunk.BeginList(static_cast<uint32_t>(count));
    for (size_t i = 0; i < count; ++i) {
        // Object i must land in slot i, because parent references are indices in this order.
        chunk.SetListEntry(first, static_cast<uint32_t>(i));
        WriteObject(ctx, chunk, read[i], Pack_ElementKey("objects", i));
    }
    return true;
}

}  // namespace packgame
