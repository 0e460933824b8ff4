// Weapons, as the player holds them: pointing along +x with the grip at the sprite's origin.
#include <cmath>

#include "Assets_Art.h"

namespace {

// Colours that several weapons share; kDark is the outline given to all of them at the end of
// Assets_PaintWeapon.
constexpr SAssetColour kWood = Asset_Rgb(0x7A4E26);
constexpr SAssetColour kSteel = Asset_Rgb(0xB8C0CC);
constexpr SAssetColour kDark = Asset_Rgb(0x141418);

// A handle or shaft along the axis (row oy) from x0 to x1.
void Shaft(CAssetCanvas& canvas, int x0, int x1, int oy, SAssetColour c)
{
    // The shaft is two rows thick, so its true axis is the seam between them, at y = oy + 1.
    // Heads, orbs and blades below are centred on that seam, which is why their discs use oy + 1
    // and their rectangles reach one row further down than up.
    canvas.Rect(x0, oy, x1, oy + 1, c);
    canvas.Rect(x0, oy, x1, oy, Asset_Shade(c, 1.3));
}

// The blade is 2 * half rows deep around the shaft's seam: with half 2 it fills rows oy - 1 to oy
// + 2. The guard's rows, oy - 3 to oy + 4, are centred the same way.
void Blade(CAssetCanvas& canvas, int ox, int oy, int length, int half, SAssetColour c)
{
    Shaft(canvas, ox - 4, ox + 1, oy, kWood);
    canvas.Rect(ox + 2, oy - 3, ox + 3, oy + 4, Asset_Rgb(0xC8A040));  // guard
    for (int x = ox + 4; x <= ox + 4 + length; ++x) {
        const int h = x > ox + length ? half - (x - ox - length) : half;
        canvas.Rect(x, oy + 1 - h, x, oy + h, c);
        canvas.Set(x, oy + 1 - h, Asset_Shade(c, 1.4));
    }
}

// The reach is the number of rows above and below the grip. It must not be 0, as the curve divides
// by its square.
void Bow(CAssetCanvas& canvas, int ox, int oy, int reach, SAssetColour limb, SAssetColour tips)
{
    for (int i = -reach; i <= reach; ++i) {
        // A parabola: 4 pixels forward at the grip, 0 at both ends. With reach 9, row 5 gives 4 *
        // (1 - 25 / 81), about 2.8, so the limb starts at column ox + 2.
        const double bulge = 4.0 * (1.0 - static_cast<double>(i * i) / (reach * reach));
        // The last three rows at each end take the tip colour; bows that pass the same colour
        // twice look plain.
        const SAssetColour c = std::abs(i) >= reach - 2 ? tips : limb;
        canvas.Rect(static_cast<int>(ox + bulge), oy + i, static_cast<int>(ox + bulge) + 1, oy + i, c);
    }
    // The bulge is 0 at the ends, so a straight string in column ox meets both tips. The half
    // pixels keep Line's rounding down inside that column.
    canvas.Line(ox + 0.5, oy - reach + 0.5, ox + 0.5, oy + reach + 0.5, Asset_Rgb(0xE8E8E0));
    canvas.Rect(ox + 3, oy - 1, ox + 5, oy + 1, Asset_Rgb(0x3A2214));  // grip
}

// The orb overlaps the last column of the shaft, ox + 11, so no gap shows between them. The small
// highlight is painted last, up and to the left of the orb's centre.
void Staff(CAssetCanvas& canvas, int ox, int oy, SAssetColour shaft, SAssetColour orb)
{
    Shaft(canvas, ox - 8, ox + 11, oy, shaft);
    canvas.Disc(ox + 14, oy + 1, 3.5, orb);
    canvas.Disc(ox + 13.5, oy + 0, 1.2, Asset_Shade(orb, 1.6));
}

}  // namespace

// An unknown name returns false before anything is painted. The others all fall through to one
// shared Outline, so a new weapon needs just its own branch and must leave a pixel free around it
// for the dark edge.
bool Assets_PaintWeapon(const std::string& name, CAssetCanvas& canvas, int ox, int oy)
{
    if (name == "spr_sword") {
        Blade(canvas, ox, oy, 12, 2, kSteel);
    } else if (name == "spr_windbreaker") {
        Blade(canvas, ox, oy, 11, 2, Asset_Rgb(0xA8E0F0));
        // Alpha 200 passes Outline's limit of 128, so these rings get a dark edge like solid
        // parts.
        for (int i = 0; i < 3; ++i)
            canvas.Ring(ox + 8 + i * 4, oy - 5, 1.5, 2.5, Asset_Rgb(0xE0FFFF, 200));
    } else if (name == "spr_battle_axe") {
        // A bearded head: a half disc of steel ahead of the shaft's end, its edge brightened.
        Shaft(canvas, ox - 4, ox + 13, oy, kWood);
        // Columns start at the disc's centre, ox + 9, which leaves the front half. On row oy the
        // column ox + 14 lies 5.5 from the centre and is plain steel, ox + 15 lies 6.5 away and is
        // bright, and ox + 16 is just past the 7.5 radius.
        for (int y = oy - 7; y <= oy + 8; ++y)
            for (int x = ox + 9; x <= ox + 17; ++x)
                if (std::hypot(x + 0.5 - (ox + 9), y + 0.5 - (oy + 1)) <= 7.5)
                    canvas.Set(x, y,
                               std::hypot(x + 0.5 - (ox + 9), y + 0.5 - (oy + 1)) > 6 ? Asset_Rgb(0xF0F4F8) : kSteel);
    } else if (name == "spr_mjolnir") {
        Shaft(canvas, ox - 3, ox + 7, oy, Asset_Rgb(0x5A3A22));
        canvas.Rect(ox + 8, oy - 5, ox + 14, oy + 6, Asset_Rgb(0x9098A4));
        canvas.Rect(ox + 10, oy - 2, ox + 12, oy + 3, Asset_Rgb(0x60C0FF));  // a rune
    } else if (name == "spr_slammer_jammer") {
        Shaft(canvas, ox - 3, ox + 9, oy, kWood);
        canvas.Rect(ox + 10, oy - 6, ox + 15, oy + 7, Asset_Rgb(0x8A5A2E));
        canvas.Rect(ox + 10, oy - 6, ox + 15, oy - 5, kSteel);
        canvas.Rect(ox + 10, oy + 6, ox + 15, oy + 7, kSteel);
    } else if (name == "spr_the_wrecking_ball") {
        Shaft(canvas, ox - 3, ox + 4, oy, kWood);
        // The links stand a column apart; the final Outline fills the empty pixels beside them,
        // which ties the chain together.
        for (int x = ox + 5; x <= ox + 9; x += 2)
            canvas.Set(x, oy + (x % 4 == 0 ? 0 : 1), Asset_Rgb(0x80808A));
        canvas.Disc(ox + 12, oy + 1, 4.5, Asset_Rgb(0x70707E));
        canvas.Disc(ox + 11, oy, 1.5, Asset_Rgb(0xB0B0C0));
        // Studs at quarter turns, 5.5 pixels from the centre of a ball of radius 4.5, so they
        // stand clear of its surface.
        for (int i = 0; i < 4; ++i)
            canvas.Set(static_cast<int>(ox + 12 + std::cos(i * M_PI / 2) * 5.5),
                       static_cast<int>(oy + 1 + std::sin(i * M_PI / 2) * 5.5), kSteel);
    } else if (name == "spr_bow") {
        Bow(canvas, ox, oy, 9, kWood, kWood);
    } else if (name == "spr_longbow") {
        Bow(canvas, ox, oy, 12, Asset_Rgb(0x5A3A1A), Asset_Rgb(0x5A3A1A));
    } else if (name == "spr_janus_bow") {
        Bow(canvas, ox, oy, 11, Asset_Rgb(0x6A4AA0), Asset_Rgb(0xE0E0F0));
    } else if (name == "spr_explobow") {
        Bow(canvas, ox, oy, 11, Asset_Rgb(0xA02A1A), Asset_Rgb(0xFF9A20));
    } else if (name == "spr_powerbow") {
        Bow(canvas, ox, oy, 11, Asset_Rgb(0x8A92A0), Asset_Rgb(0xE8C040));
    } else if (name == "spr_the_hurricane") {
        Bow(canvas, ox, oy, 11, Asset_Rgb(0x2A9A9A), Asset_Rgb(0xC0FFFF));
    } else if (name == "spr_staff") {
        Staff(canvas, ox, oy, kWood, Asset_Rgb(0x4A7AE0));
    } else if (name == "spr_enchanted_staff") {
        Staff(canvas, ox, oy, Asset_Rgb(0x4A3A6A), Asset_Rgb(0xC070FF));
    } else if (name == "spr_lightning_rod") {
        Staff(canvas, ox, oy, Asset_Rgb(0x8A92A0), Asset_Rgb(0xFFE040));
        canvas.Line(ox + 14, oy - 5, ox + 16, oy - 3, Asset_Rgb(0xFFFFA0));
        canvas.Line(ox + 16, oy - 3, ox + 15, oy - 1, Asset_Rgb(0xFFFFA0));
    } else if (name == "spr_the_firework") {
        Staff(canvas, ox, oy, Asset_Rgb(0x3A2A2A), Asset_Rgb(0xFF4020));
        // The remainders keep each spark at most 5 columns and 3 rows from its base point,
        // whatever the noise gives.
        for (int i = 0; i < 5; ++i)
            canvas.Set(ox + 12 + static_cast<int>(Assets_Noise(i, 0, 3) % 6),
                       oy - 6 + static_cast<int>(Assets_Noise(0, i, 3) % 4), Asset_Rgb(0xFFE060));
    } else if (name == "spr_candy_cane") {
        // Shafts one pixel long, changing colour every two columns. Integer division rounds
        // towards zero, so offsets -1, 0 and 1 all give 0 and the white stripe at the grip is
        // three wide.
        for (int x = ox - 8; x <= ox + 11; ++x)
            Shaft(canvas, x, x, oy, ((x - ox) / 2) % 2 == 0 ? Asset_Rgb(0xF0F0F0) : Asset_Rgb(0xE02030));
        canvas.Ring(ox + 11, oy - 3, 2, 4, Asset_Rgb(0xE02030));
        // The test lets through row oy - 3 alone, which cuts the ring open on its left side. This
        // has to precede Outline, which then edges the cut too.
        for (int y = oy - 8; y <= oy - 3; ++y)
            for (int x = ox + 6; x <= ox + 10; ++x)
                if (y > oy - 4)
                    canvas.Clear(x, y);
    } else if (name == "spr_icicle_rod") {
        Shaft(canvas, ox - 8, ox + 9, oy, Asset_Rgb(0x6A8AA0));
        // Loses a row at the top and at the bottom every second column: 8 rows at ox + 10, 2 rows
        // at ox + 16.
        for (int i = 0; i < 7; ++i)
            canvas.Rect(ox + 10 + i, oy - 3 + i / 2, ox + 10 + i, oy + 4 - i / 2, Asset_Rgb(0xB0F0FF));
    } else {
        return false;
    }
    canvas.Outline(kDark);
    return true;
}
