/*
 * Builds game.json as a json-c tree and returns it as text. One function per resource kind walks
 * the matching table of Veldora_Assets.h and returns an array in table order, so an array position
 * is the resource's index. Assets_GameJson hangs these arrays on one top object, the only node
 * with an owner in C++: adding a node to an object or array hands it over, and releasing the top
 * frees the whole tree. References between resources are written as names, code as numeric ids.
 */
#include "Assets_GameJson.h"

#include <json-c/json.h>

#include <memory>

#include "Veldora_Assets.h"

namespace {

constexpr int kFontDpi = 96;
constexpr int kRoomSpeed = 60;
constexpr int kViewSlots = 8;

// Lets unique_ptr release a json-c tree: json_object_put drops one reference, and at the last one
// the node is freed together with what it holds.
struct SJsonDeleter {
    void operator()(json_object* obj) const { json_object_put(obj); }
};

json_object* Int(int64_t value)
{
    return json_object_new_int64(value);
}

// json-c copies the string, so callers may pass c_str() of a temporary.
json_object* Text(const char* text)
{
    return json_object_new_string(text);
}

// Takes over the caller's reference to value, which must not be released afterwards. A key that is
// already present has its value replaced, so keys within one object have to differ.
void Put(json_object* obj, const char* key, json_object* value)
{
    json_object_object_add(obj, key, value);
}

json_object* Pair(int64_t a, int64_t b)
{
    json_object* list = json_object_new_array();
    json_object_array_add(list, Int(a));
    json_object_array_add(list, Int(b));
    return list;
}

// Only these sprites keep one collision mask per frame from their pixels; the others a box.
bool IsPrecise(const std::string& name)
{
    return name == "spr_rainbow" || name == "hitbox_piercing_arrow" || name == "spr_arrow" || name == "mask_arrow" ||
           name == "mask_48c";
}

json_object* Sprites()
{
    json_object* list = json_object_new_array();
    for (const VeldoraSpriteInfo& sprite : kVeldoraSprites) {
        json_object* entry = json_object_new_object();
        Put(entry, "name", Text(sprite.name));
        json_object* frames = json_object_new_array();
        for (int frame = 0; frame < sprite.frames; ++frame)
            json_object_array_add(frames, Text(Assets_SpriteFrameFile(sprite.name, frame).c_str()));
        Put(entry, "frames", frames);
        Put(entry, "origin", Pair(sprite.originX, sprite.originY));
        Put(entry, "precise", json_object_new_boolean(IsPrecise(sprite.name)));
        json_object_array_add(list, entry);
    }
    return list;
}

json_object* Backgrounds()
{
    json_object* list = json_object_new_array();
    json_object* entry = json_object_new_object();
    Put(entry, "name", Text(kVeldoraBackgrounds[VBackground::tileset_1]));
    Put(entry, "image", Text("backgrounds/tileset_1.png"));
    json_object_array_add(list, entry);
    return list;
}

json_object* Fonts()
{
    json_object* list = json_object_new_array();
    for (const VeldoraFontInfo& font : kVeldoraFonts) {
        json_object* entry = json_object_new_object();
        Put(entry, "name", Text(font.name));
        Put(entry, "ttf", Text((std::string("fonts/") + font.file).c_str()));
        Put(entry, "size", Int(font.points));
        Put(entry, "dpi", Int(kFontDpi));
        Put(entry, "bold", json_object_new_boolean(font.bold));
        Put(entry, "first", Int(32));
        Put(entry, "last", Int(255));
        json_object_array_add(list, entry);
    }
    return list;
}

json_object* Sounds()
{
    json_object* list = json_object_new_array();
    for (const char* name : kVeldoraSounds) {
        json_object* entry = json_object_new_object();
        Put(entry, "name", Text(name));
        Put(entry, "file", Text((std::string("sounds/") + name + ".wav").c_str()));
        json_object_array_add(list, entry);
    }
    return list;
}

// The loot's hop: up and back down to where it starts (smoothed, 72 pixels high).
json_object* Paths()
{
    json_object* list = json_object_new_array();
    json_object* entry = json_object_new_object();
    Put(entry, "name", Text(kVeldoraPaths[VPath::path_itemflip]));
    Put(entry, "smooth", json_object_new_boolean(true));
    Put(entry, "closed", json_object_new_boolean(false));
    Put(entry, "precision", Int(4));
    json_object* points = json_object_new_array();
    // The middle point lies 96 pixels above the ends (144 to 48), more than the finished hop,
    // because smoothing rounds the corner off. x stays at 192, so the movement is purely vertical.
    for (const int y : {144, 48, 144}) {
        json_object* point = json_object_new_array();
        json_object_array_add(point, Int(192));
        json_object_array_add(point, Int(y));
        json_object_array_add(point, Int(100));
        json_object_array_add(points, point);
    }
    Put(entry, "points", points);
    json_object_array_add(list, entry);
    return list;
}

json_object* Scripts()
{
    json_object* list = json_object_new_array();
    for (int32_t id = 0; id < VELDORA_SCRIPT_COUNT; ++id) {
        json_object* entry = json_object_new_object();
        Put(entry, "name", Text(kVeldoraScripts[id]));
        // A script's index is its code id, which holds because VCode numbers the scripts first,
        // from 0.
        Put(entry, "code_id", Int(id));
        json_object_array_add(list, entry);
    }
    return list;
}

// The game.json key of an event.
std::string EventKey(const VeldoraEventInfo& event)
{
    const std::string number = std::to_string(event.subtype);
    switch (event.type) {
    case VELDORA_EVENT_Create:
        return "create";
    case VELDORA_EVENT_Destroy:
        return "destroy";
    case VELDORA_EVENT_Alarm:
        return "alarm:" + number;
    case VELDORA_EVENT_Step:
        return "step:" + number;
    case VELDORA_EVENT_Collision:
        // For a collision the number is the other object's index, so 14 gives "collision:WALL". It
        // must be a valid index into the object table.
        return std::string("collision:") + kVeldoraObjects[event.subtype].name;
    case VELDORA_EVENT_Other:
        return "other:" + number;
    case VELDORA_EVENT_Draw:
        return "draw:" + number;
    // Key presses are the one listed kind without a case of their own: number 27 gives
    // "keypress:27". A new event kind needs a case above, or it is written as a key press.
    default:
        return "keypress:" + number;
    }
}

json_object* Objects()
{
    json_object* list = json_object_new_array();
    for (int32_t index = 0; index < VELDORA_OBJECT_COUNT; ++index) {
        const VeldoraObjectInfo& object = kVeldoraObjects[index];
        json_object* entry = json_object_new_object();
        Put(entry, "name", Text(object.name));
        // An index of -1 means no resource; the key is then left out, which also keeps -1 from
        // being used as a subscript. The mask and the parent are treated the same way.
        if (object.sprite >= 0)
            Put(entry, "sprite", Text(kVeldoraSprites[object.sprite].name));
        if (object.mask >= 0)
            Put(entry, "mask", Text(kVeldoraSprites[object.mask].name));
        if (object.parent >= 0)
            Put(entry, "parent", Text(kVeldoraObjects[object.parent].name));
        Put(entry, "visible", json_object_new_boolean(object.visible));
        Put(entry, "solid", json_object_new_boolean(object.solid));
        Put(entry, "depth", Int(object.depth));
        json_object* events = json_object_new_object();
        // Scans the whole event table for this object, so the table need not be grouped by object.
        // An object without events of its own, such as boss, gets an empty events object.
        for (const VeldoraEventInfo& event : kVeldoraEvents) {
            if (event.object != index)
                continue;
            json_object* code = json_object_new_object();
            Put(code, "code_id", Int(event.codeId));
            Put(events, EventKey(event).c_str(), code);
        }
        Put(entry, "events", events);
        json_object_array_add(list, entry);
    }
    return list;
}

// One view slot's settings; the initial values describe an unused slot.
struct SView {
    bool visible = false;
    int x = 0, y = 0, width = 640, height = 480;
    int portWidth = 640, portHeight = 480;
    int border = 32;
    // Index of the object the view is tied to; at -1 the "object" key is not written.
    int object = -1;
};

// All eight view slots; those not set keep the default record.
json_object* Views(const SView& first)
{
    json_object* list = json_object_new_array();
    for (int slot = 0; slot < kViewSlots; ++slot) {
        // Only slot 0 takes the caller's view; slots 1 to 7 are written from a fresh default
        // record.
        const SView view = slot == 0 ? first : SView{};
        json_object* entry = json_object_new_object();
        Put(entry, "visible", json_object_new_boolean(view.visible));
        Put(entry, "x", Int(view.x));
        Put(entry, "y", Int(view.y));
        Put(entry, "width", Int(view.width));
        Put(entry, "height", Int(view.height));
        Put(entry, "port_x", Int(0));
        Put(entry, "port_y", Int(0));
        Put(entry, "port_width", Int(view.portWidth));
        Put(entry, "port_height", Int(view.portHeight));
        Put(entry, "hborder", Int(view.border));
        Put(entry, "vborder", Int(view.border));
        Put(entry, "hspeed", Int(-1));
        Put(entry, "vspeed", Int(-1));
        if (view.object >= 0)
            Put(entry, "object", Text(kVeldoraObjects[view.object].name));
        json_object_array_add(list, entry);
    }
    return list;
}

struct SPlaced {
    int32_t object;
    int x, y;
};

// Builds one room from its index, which supplies the name, and the arguments, which supply
// everything the resource list does not hold. Instances are written in the order given.
json_object* Room(int32_t room, int width, int height, bool viewsEnabled, const SView& view0,
                  std::initializer_list<SPlaced> placed)
{
    json_object* entry = json_object_new_object();
    Put(entry, "name", Text(kVeldoraRooms[room]));
    Put(entry, "width", Int(width));
    Put(entry, "height", Int(height));
    Put(entry, "speed", Int(kRoomSpeed));
    Put(entry, "colour", Int(0));
    Put(entry, "show_colour", json_object_new_boolean(true));
    Put(entry, "views_enabled", json_object_new_boolean(viewsEnabled));
    Put(entry, "views", Views(view0));
    json_object* instances = json_object_new_array();
    for (const SPlaced& p : placed) {
        json_object* instance = json_object_new_object();
        Put(instance, "object", Text(kVeldoraObjects[p.object].name));
        Put(instance, "x", Int(p.x));
        Put(instance, "y", Int(p.y));
        json_object_array_add(instances, instance);
    }
    Put(entry, "instances", instances);
    return entry;
}

json_object* Rooms()
{
    SView follow;
    follow.visible = true;
    follow.width = follow.portWidth = 640;
    follow.height = follow.portHeight = 360;
    // Twice 320 is the full 640 width and more than the 360 height, so no free strip is left
    // between the borders on either axis.
    follow.border = 320;
    follow.object = VObject::obj_player;
    json_object* list = json_object_new_array();
    // The array position is the room's index, so these calls must stay in the order of VRoom.
    // Nothing loops over the room table here: a room added to the list needs its own call.
    json_object_array_add(list, Room(VRoom::introroom, 640, 360, false, SView{}, {{VObject::obj_intro, 64, 128}}));
    json_object_array_add(list, Room(VRoom::menuroom, 640, 360, false, SView{}, {{VObject::obj_menu, 288, 128}}));
    json_object_array_add(list, Room(VRoom::gameroom, 3200, 3200, true, follow,
                                     {{VObject::control, 32, 64}, {VObject::particle_control, 32, 32}}));
    return list;
}

}  // namespace

// Frame 0 of spr_arrow gives "sprites/spr_arrow_0.png". The code that saves the images calls this
// too, so the names in game.json and on disk agree.
std::string Assets_SpriteFrameFile(const char* sprite, int frame)
{
    return std::string("sprites/") + sprite + "_" + std::to_string(frame) + ".png";
}

std::string Assets_GameJson()
{
    std::unique_ptr<json_object, SJsonDeleter> top(json_object_new_object());
    Put(top.get(), "name", Text("veldora"));
    json_object* window = json_object_new_object();
    Put(window, "width", Int(640));
    Put(window, "height", Int(360));
    Put(top.get(), "window", window);
    Put(top.get(), "sprites", Sprites());
    Put(top.get(), "backgrounds", Backgrounds());
    Put(top.get(), "fonts", Fonts());
    Put(top.get(), "sounds", Sounds());
    Put(top.get(), "paths", Paths());
    Put(top.get(), "scripts", Scripts());
    Put(top.get(), "objects", Objects());
    Put(top.get(), "rooms", Rooms());
    // The text belongs to the top object and goes away with it, so it is copied into a std::string
    // before top is released. NOSLASHESCAPE keeps file paths as "sprites/..." instead of
    // "sprites\/...".
    return std::string(json_object_to_json_string_ext(top.get(), JSON_C_TO_STRING_PRETTY | JSON_C_TO_STRING_SPACED |
                                                                     JSON_C_TO_STRING_NOSLASHESCAPE)) +
           "\n";
}
