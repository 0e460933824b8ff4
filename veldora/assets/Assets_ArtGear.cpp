// Helm and armour overlays, drawn over the player's body of the same frame (Assets_Body.h keeps
// head and torso in place), and the helm and armour icons of the loot (five quality tiers).
#include <cmath>
#include <cstring>

#include "Assets_Art.h"
#include "Assets_Body.h"

namespace {

struct SGearLook {
    const char* name;
    uint32_t colour;
    uint32_t trim;
    int kind;  // helms: 0 cap, 1 hood, 2 pointed hat, 3 closed helm; armour: 0 vest, 1 robe, 2 plate
};

const SGearLook kHelms[] = {
    {"spr_leather_helm", 0x7A5230, 0x4A3018, 0},   {"spr_scale_helm", 0x6A8A7A, 0x3A5A4A, 0},
    {"spr_archer_helm", 0x2E7A3A, 0x1A4A22, 1},    {"spr_novice_hood", 0x8A7A66, 0x5A4A3A, 1},
    {"spr_enchanted_hood", 0x5A4AB0, 0xC0A0FF, 1}, {"spr_wizard_hat", 0x2A3A9A, 0xE8D040, 2},
    {"spr_chain_helm", 0x9AA0A8, 0x5A6068, 3},     {"spr_plate_helm", 0xC8CCD4, 0x6A7078, 3},
    {"spr_warrior_helm", 0xB08A40, 0x7A2A1A, 3},
};

const SGearLook kArmours[] = {
    {"spr_novice_robe", 0x8A7A66, 0x5A4A3A, 1},   {"spr_enchanted_robe", 0x5A4AB0, 0xC0A0FF, 1},
    {"spr_wizard_robe", 0x2A3A9A, 0xE8D040, 1},   {"spr_leather_armor", 0x7A5230, 0x4A3018, 0},
    {"spr_scale_armor", 0x6A8A7A, 0x3A5A4A, 0},   {"spr_archer_armor", 0x2E7A3A, 0x1A4A22, 0},
    {"spr_chain_armor", 0x9AA0A8, 0x5A6068, 2},   {"spr_plate_armor", 0xC8CCD4, 0x6A7078, 2},
    {"spr_warrior_armor", 0xB08A40, 0x7A2A1A, 2},
};

// The look whose name `name` is, or starts with followed by "_idle".
const SGearLook* FindLook(const SGearLook* looks, size_t count, const std::string& name)
{
    for (size_t i = 0; i < count; ++i) {
        const std::string base = looks[i].name;
        if (name == base || name == base + "_idle")
            return &looks[i];
    }
    return nullptr;
}

void Helm(CAssetCanvas& canvas, const SAssetBodyFrame& at, const SGearLook& look)
{
    const SAssetColour c = Asset_Rgb(look.colour), trim = Asset_Rgb(look.trim);
    const int cx = static_cast<int>(at.headX);
    const int top = static_cast<int>(at.headY - at.headRadius);
    switch (look.kind) {
    case 0:  // a cap over the crown
        canvas.Rect(cx - 4, top - 1, cx + 4, top + 2, c);
        canvas.Rect(cx - 4, top + 2, cx + 4, top + 2, trim);
        break;
    case 1:  // a hood down the back of the head
        canvas.Rect(cx - 4, top - 1, cx + 3, top + 2, c);
        canvas.Rect(cx - 5, top, cx - 2, top + 8, c);
        canvas.Rect(cx - 4, top + 2, cx + 3, top + 2, trim);
        break;
    case 2:  // a pointed hat with a brim
        canvas.Rect(cx - 6, top + 1, cx + 6, top + 2, c);
        for (int i = 0; i < 7; ++i)
            canvas.Rect(cx - 3 + i / 3, top - i, cx + 3 - i / 2, top - i, c);
        canvas.Rect(cx - 3, top, cx + 3, top, trim);
        break;
    default:  // a closed helm with a visor slit
        canvas.Rect(cx - 4, top - 1, cx + 4, top + 6, c);
        canvas.Rect(cx + 1, top + 3, cx + 4, top + 3, Asset_Rgb(0x101010));
        canvas.Rect(cx - 4, top - 1, cx + 4, top - 1, trim);
        break;
    }
}

void Armour(CAssetCanvas& canvas, const SAssetBodyFrame& at, const SGearLook& look, int originY)
{
    const SAssetColour c = Asset_Rgb(look.colour), trim = Asset_Rgb(look.trim);
    canvas.Rect(at.torsoLeft, at.torsoTop, at.torsoRight, at.torsoBottom, c);
    canvas.Rect(at.torsoLeft, at.torsoBottom, at.torsoRight, at.torsoBottom, trim);  // belt
    if (look.kind == 1)                                                              // a robe hangs to the ankles
        canvas.Rect(at.torsoLeft - 1, at.torsoBottom + 1, at.torsoRight + 1, originY - 2, c);
    if (look.kind == 2) {  // plates: shoulder pieces and rivets
        canvas.Rect(at.torsoLeft - 1, at.torsoTop, at.torsoLeft, at.torsoTop + 2, trim);
        canvas.Rect(at.torsoRight, at.torsoTop, at.torsoRight + 1, at.torsoTop + 2, trim);
        canvas.Set((at.torsoLeft + at.torsoRight) / 2, at.torsoTop + 3, trim);
    }
}

// The loot icons: a helm or a breastplate in the colour of the quality tier.
void Icon(CAssetCanvas& canvas, bool helm, int tier, int ox, int oy)
{
    static const uint32_t kTiers[] = {0x8A6A4A, 0x9AA0A8, 0x4A8AE0, 0xE0C040, 0xE06030};
    const SAssetColour c = Asset_Rgb(kTiers[tier % 5]);
    if (helm) {
        canvas.Disc(ox + 0.5, oy + 0.5, 8, c);
        for (int y = oy + 1; y <= oy + 9; ++y)
            for (int x = ox - 8; x <= ox + 8; ++x)
                canvas.Clear(x, y);
        canvas.Rect(ox - 8, oy, ox + 8, oy + 6, c);
        canvas.Rect(ox - 2, oy + 2, ox + 6, oy + 3, Asset_Rgb(0x101010));
        canvas.Rect(ox - 8, oy - 1, ox + 8, oy - 1, Asset_Shade(c, 1.4));
    } else {
        canvas.Rect(ox - 8, oy - 9, ox + 8, oy + 8, c);
        canvas.Rect(ox - 12, oy - 9, ox - 8, oy - 4, Asset_Shade(c, 0.8));
        canvas.Rect(ox + 8, oy - 9, ox + 12, oy - 4, Asset_Shade(c, 0.8));
        for (int y = oy - 9; y <= oy - 7; ++y)
            for (int x = ox - 3; x <= ox + 3; ++x)
                canvas.Clear(x, y);
        canvas.Rect(ox - 8, oy + 2, ox + 8, oy + 2, Asset_Shade(c, 0.6));
        canvas.Rect(ox, oy - 6, ox, oy + 8, Asset_Shade(c, 1.3));
    }
    canvas.Outline(Asset_Rgb(0x141010));
}

}  // namespace

bool Assets_PaintGear(const VeldoraSpriteInfo& sprite, int frame, CAssetCanvas& canvas)
{
    const std::string name = sprite.name;
    const int frames = sprite.frames;
    const int originX = sprite.originX;
    const int originY = sprite.originY;
    if (name == "spr_icon_helm" || name == "spr_icon_armor") {
        Icon(canvas, name == "spr_icon_helm", frame, originX, originY);
        return true;
    }
    const SAssetBodyFrame at =
        Assets_BodyFrame(Assets_PoseOf(name.c_str(), frames), frame, frames, originX, originY, 1.0);
    if (const SGearLook* look = FindLook(kHelms, std::size(kHelms), name)) {
        Helm(canvas, at, *look);
        return true;
    }
    if (const SGearLook* look = FindLook(kArmours, std::size(kArmours), name)) {
        Armour(canvas, at, *look, originY);
        return true;
    }
    return false;
}
