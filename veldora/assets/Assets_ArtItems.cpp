// Loot and interface pictures: potions, the thrown shield, the stat icons, the spell icons (frame
// n of the slot icons is spell n, frame 0 "None"), the slot frame and the bright portal ring.
#include <cmath>

#include "Assets_Art.h"

namespace {

// Passed to Outline as the last step of a picture, because Outline finds the silhouette from the
// alpha already painted.
constexpr SAssetColour kOutline = Asset_Rgb(0x101018);

// Layers run from back to front, as Rect and Disc blend over what is there: glass, liquid, cork,
// shine. The half-pixel centres put the discs on the middle of column ox, in line with the neck
// from ox - 2 to ox + 2.
void Potion(CAssetCanvas& canvas, int ox, int oy, uint32_t liquid)
{
    // Alpha 170 lets the background through yet stays above the 128 that Outline looks for; at 128
    // or less the bare glass would get no dark edge.
    const SAssetColour glass = Asset_Rgb(0xD8E8F0, 170);
    canvas.Disc(ox + 0.5, oy + 3.5, 7, glass);
    canvas.Rect(ox - 2, oy - 8, ox + 2, oy - 2, glass);
    canvas.Disc(ox + 0.5, oy + 4.5, 5.5, Asset_Rgb(liquid));
    canvas.Rect(ox - 2, oy - 10, ox + 2, oy - 8, Asset_Rgb(0x8A5A2A));  // cork
    canvas.Disc(ox - 2, oy + 1, 1.5, Asset_Rgb(0xFFFFFF, 200));         // shine
    canvas.Outline(kOutline);
}

// The rim has the same outer radius as the wooden disc, so it recolours the outermost 1.5 pixels
// and adds no width. With the centre on a pixel corner the shield is 20 pixels wide, from ox - 10
// to ox + 9.
void Shield(CAssetCanvas& canvas, int ox, int oy)
{
    canvas.Disc(ox, oy, 10, Asset_Rgb(0x8A5A2E));
    canvas.Ring(ox, oy, 8.5, 10, Asset_Rgb(0xB8C0CC));
    canvas.Disc(ox, oy, 3, Asset_Rgb(0xD8DCE4));
    canvas.Outline(kOutline);
}

// Coordinates are absolute canvas pixels, not offsets from the sprite's origin, so moving the
// origin does not move these icons. A frame outside 0 to 3 gets the star.
void CompareIcon(CAssetCanvas& canvas, int frame)
{
    switch (frame) {
    case 0:  // maximum hit points: a heart
        canvas.Disc(3.5, 4.5, 2.6, Asset_Rgb(0xE02828));
        canvas.Disc(7.5, 4.5, 2.6, Asset_Rgb(0xE02828));
        // Each row loses one pixel on both sides: row 5 spans x 1 to 9 and row 9 is the single
        // pixel x 5. In row 10 the left end (6) has passed the right end (4), and Rect paints
        // nothing.
        for (int y = 5; y <= 10; ++y)
            canvas.Rect(1 + (y - 5), y, 9 - (y - 5), y, Asset_Rgb(0xE02828));
        break;
    case 1:  // maximum mana: a drop
        canvas.Disc(5.5, 7.5, 3.5, Asset_Rgb(0x3070F0));
        // The integer y / 2 widens the drop every second row: x 5 to 6 on rows 2 and 3, x 4 to 7
        // on rows 4 and 5, where it runs into the disc.
        for (int y = 1; y <= 5; ++y)
            canvas.Rect(6 - y / 2, y, 5 + y / 2, y, Asset_Rgb(0x3070F0));
        break;
    case 2:  // ranged: an arrow
        canvas.Line(1, 10, 9, 2, Asset_Rgb(0xC89A60));
        canvas.Rect(7, 1, 10, 2, Asset_Rgb(0xE0E0E0));
        canvas.Rect(9, 1, 10, 4, Asset_Rgb(0xE0E0E0));
        break;
    case 3:  // melee: a sword
        canvas.ThickLine(2, 9.5, 10, 1.5, 1.5, Asset_Rgb(0xC8D0DC));
        canvas.Line(1, 7, 5, 11, Asset_Rgb(0xC8A040));
        break;
    default:  // magic: a star
        canvas.Disc(5.5, 5.5, 2, Asset_Rgb(0xC070FF));
        // Quarter turns give four arms of length 5 from the middle of pixel 5, so the star spans
        // pixels 0 to 10 both ways.
        for (int i = 0; i < 4; ++i)
            canvas.Line(5.5, 5.5, 5.5 + std::cos(i * M_PI / 2) * 5, 5.5 + std::sin(i * M_PI / 2) * 5,
                        Asset_Rgb(0xE0B0FF));
        break;
    }
    canvas.Outline(kOutline);
}

// The picture of spell n (1..12) on a plate coloured by its kind.
void SpellIcon(CAssetCanvas& canvas, int spell, double cx, double cy)
{
    // Has to return before the plate is chosen, since 0 would also pass the spell <= 4 test below.
    if (spell == 0) {  // "None": an empty, dim plate
        canvas.Ring(cx, cy, 9, 11, Asset_Rgb(0x404048, 200));
        canvas.Line(cx - 5, cy - 5, cx + 5, cy + 5, Asset_Rgb(0x404048, 200));
        return;
    }
    // Spells 1 to 4, 5 to 8 and 9 upwards each share a plate colour: 8 takes the second, 9 the
    // third.
    const uint32_t plate = spell <= 4 ? 0x7A2A22 : spell <= 8 ? 0x2A6A2A : 0x2A3A8A;
    canvas.Rect(static_cast<int>(cx - 11), static_cast<int>(cy - 11), static_cast<int>(cx + 10),
                static_cast<int>(cy + 10), Asset_Rgb(plate));
    const SAssetColour ink = Asset_Rgb(0xF8F0E0);
    switch (spell) {
    // The radius grows as 0.9 * t over one and a half turns, to about 8.5 pixels, inside the
    // plate's 11. A step of 0.05 moves less than half a pixel even there, so the spiral has no
    // gaps.
    case 1:  // Whirlwind
        for (double t = 0; t < 3 * M_PI; t += 0.05)
            canvas.Set(static_cast<int>(cx + std::cos(t) * t * 0.9), static_cast<int>(cy + std::sin(t) * t * 0.9), ink);
        break;
    case 2:  // Slam
        canvas.Rect(static_cast<int>(cx - 3), static_cast<int>(cy - 8), static_cast<int>(cx + 3),
                    static_cast<int>(cy - 2), ink);
        canvas.Line(cx - 8, cy + 6, cx + 8, cy + 6, ink);
        canvas.Line(cx, cy + 6, cx - 4, cy + 2, ink);
        canvas.Line(cx, cy + 6, cx + 4, cy + 2, ink);
        break;
    case 3:  // Shield Throw
        canvas.Disc(cx, cy, 7, ink);
        // The middle is painted in the plate's colour; Clear would cut a hole through the plate as
        // well.
        canvas.Disc(cx, cy, 2.5, Asset_Rgb(plate));
        break;
    // Both spells share the bolt. Spell 4 lies on the first plate colour and 12 on the third, and
    // 12 adds a small ring.
    case 4:   // Thunderstrike
    case 12:  // Chain Lightning
        canvas.ThickLine(cx + 3, cy - 9, cx - 2, cy, 2, Asset_Rgb(0xFFF060));
        canvas.ThickLine(cx - 2, cy, cx + 3, cy, 2, Asset_Rgb(0xFFF060));
        canvas.ThickLine(cx + 3, cy, cx - 3, cy + 9, 2, Asset_Rgb(0xFFF060));
        if (spell == 12)
            canvas.Ring(cx + 6, cy + 6, 1.5, 3, ink);
        break;
    case 5:  // Multishot
        for (int i = -1; i <= 1; ++i)
            canvas.Line(cx - 8, cy, cx + 8, cy + i * 6, ink);
        break;
    case 6:  // Powershot
        canvas.ThickLine(cx - 8, cy, cx + 6, cy, 2.5, ink);
        canvas.Disc(cx + 7, cy, 3, ink);
        break;
    case 7:  // Explosive Shot
        canvas.Line(cx - 8, cy + 4, cx + 2, cy - 2, ink);
        canvas.Disc(cx + 4, cy - 4, 4, Asset_Rgb(0xFF9020));
        break;
    case 8:  // Volley
        for (int i = -1; i <= 1; ++i)
            canvas.Line(cx + i * 5, cy - 8, cx + i * 5, cy + 8, ink);
        break;
    case 9:  // Magic Missile
        canvas.Disc(cx + 2, cy, 4, ink);
        canvas.Line(cx - 8, cy, cx - 2, cy, ink);
        break;
    case 10:  // Rainbow Beam
        // Each band's inner radius is the next one's outer radius (8 to 9.5, then 6.5 to 8), and
        // Ring leaves out its inner bound, so no pixel falls in two bands.
        for (int i = 0; i < 4; ++i) {
            static const uint32_t kBands[] = {0xFF4040, 0xFFE040, 0x40E040, 0x40A0FF};
            canvas.Ring(cx, cy + 6, 8 - i * 1.5, 9.5 - i * 1.5, Asset_Rgb(kBands[i]));
        }
        break;
    default:  // Frost Blitz
        // Built upwards from row cy + 7, where the half width is 3.5, to row cy - 6, where it is
        // 0.25.
        for (int y = 0; y < 14; ++y)
            canvas.Rect(static_cast<int>(cx - (14 - y) / 4.0), static_cast<int>(cy + 7 - y),
                        static_cast<int>(cx + (14 - y) / 4.0), static_cast<int>(cy + 7 - y), Asset_Rgb(0xD0F4FF));
        break;
    }
}

}  // namespace

// Returns false with the canvas untouched when the name is not one of these. The frame matters
// just to the stat icons and the slot icons; the other pictures look the same in every frame.
bool Assets_PaintItem(const std::string& name, int frame, CAssetCanvas& canvas, int ox, int oy)
{
    if (name == "spr_manadrop") {
        Potion(canvas, ox, oy, 0x2A5AE8);
    } else if (name == "spr_healthdrop") {
        Potion(canvas, ox, oy, 0xD82020);
    } else if (name == "spr_shield_toss") {
        Shield(canvas, ox, oy);
    } else if (name == "spr_compare_icons") {
        CompareIcon(canvas, frame);
    } else if (name == "spr_spell_icon") {
        // A rolled scroll: the loot picture of every spell.
        canvas.Rect(ox - 8, oy - 9, ox + 8, oy + 9, Asset_Rgb(0xE8D8B0));
        // Painted after the sheet so that the two rolls cover its top and bottom ends.
        canvas.Rect(ox - 10, oy - 11, ox + 10, oy - 8, Asset_Rgb(0xC8A870));
        canvas.Rect(ox - 10, oy + 8, ox + 10, oy + 11, Asset_Rgb(0xC8A870));
        for (int y = oy - 5; y <= oy + 5; y += 3)
            canvas.Rect(ox - 5, y, ox + 5, y, Asset_Rgb(0x6A3AC0));
        canvas.Outline(kOutline);
    } else if (name == "spr_spell_icon_GUI") {
        SpellIcon(canvas, frame, ox, oy);
    } else if (name == "spr_spellslot") {
        canvas.Rect(ox - 14, oy - 14, ox + 13, oy + 13, Asset_Rgb(0x101014, 160));
        // One loop serves all four sides because the slot is square, 28 pixels each way. Corners
        // are written twice, which is harmless as Set replaces the pixel.
        for (int i = -14; i <= 13; ++i) {
            const SAssetColour edge = Asset_Rgb(0xB8A070);
            canvas.Set(ox + i, oy - 14, edge);
            canvas.Set(ox + i, oy + 13, edge);
            canvas.Set(ox - 14, oy + i, edge);
            canvas.Set(ox + 13, oy + i, edge);
        }
    } else if (name == "spr_portal") {
        canvas.Disc(ox, oy, 11, Asset_Rgb(0x6020C0, 120));
        canvas.Ring(ox, oy, 10, 14, Asset_Rgb(0xC080FF));
        // Narrower than the violet ring by one pixel on each side, so violet still borders the
        // white.
        canvas.Ring(ox, oy, 11, 13, Asset_Rgb(0xFFFFFF));
        canvas.Disc(ox, oy, 4, Asset_Rgb(0xE8D0FF, 200));
    } else {
        return false;
    }
    return true;
}
