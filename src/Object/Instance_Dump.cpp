// Every field of an instance, one "name = value" line each, then its variables.
#include <cstdio>

#include "Base/Base_Console.h"
#include "Object/Instance_Main.h"
#include "Variable/Variable_Main.h"

namespace {

// The name is padded to 22 columns so that the equals signs line up. The longest name passed here,
// "i_pathpositionprevious", is exactly 22 characters; a longer one would not be cut but would push
// its value out of line.
void Int(tagIConsole* console, const char* name, int32_t value)
{
    console->Output("%-22s = %d\n", name, value);
}

void Real(tagIConsole* console, const char* name, float value)
{
    // %f reads a double, so the widening is spelled out.
    console->Output("%-22s = %f\n", name, static_cast<double>(value));
}

}  // namespace

void CGameInstance::Dump(tagIConsole* console) const
{
    if (console == nullptr)
        return;
    Int(console, "i_id", i_id);
    Int(console, "i_spriteindex", i_spriteindex);
    Real(console, "i_imageindex", i_imageindex);
    Real(console, "i_imagespeed", i_imagespeed);
    Real(console, "i_imagescalex", i_imagescalex);
    Real(console, "i_imagescaley", i_imagescaley);
    Real(console, "i_imageangle", i_imageangle);
    Real(console, "i_imagealpha", i_imagealpha);
    Int(console, "i_imageblend", i_imageblend);
    Int(console, "i_maskindex", i_maskindex);
    // This is the instance's own depth. Its place in a room list follows sortDepth, which takes
    // this value in InstanceList_InsertByDepth, so the two may differ.
    Real(console, "i_depth", i_depth);
    Int(console, "i_precise", i_precise);
    // Each row pairs a name with a copy of the value, so a further float field needs only a row
    // here.
    const struct {
        const char* name;
        float value;
    } motion[] = {{"i_x", i_x},
                  {"i_y", i_y},
                  {"i_xstart", i_xstart},
                  {"i_ystart", i_ystart},
                  {"i_xprevious", i_xprevious},
                  {"i_yprevious", i_yprevious},
                  {"i_direction", i_direction},
                  {"i_speed", i_speed},
                  {"i_friction", i_friction},
                  {"i_gravitydir", i_gravitydir},
                  {"i_gravity", i_gravity},
                  {"i_hspeed", i_hspeed},
                  {"i_vspeed", i_vspeed}};
    for (const auto& field : motion)
        Real(console, field.name, field.value);
    // The array holds left, top, right, bottom, but the lines go out as left, right, top, bottom,
    // hence the indexes 0, 2, 1, 3. The field is read directly, without calling BoundingBox().
    Int(console, "i_bbox.left", i_bbox[0]);
    Int(console, "i_bbox.right", i_bbox[2]);
    Int(console, "i_bbox.top", i_bbox[1]);
    Int(console, "i_bbox.bottom", i_bbox[3]);
    Int(console, "i_visible", i_visible);
    Int(console, "i_solid", i_solid);
    Int(console, "i_persistent", i_persistent);
    Int(console, "i_objindex", i_objindex);
    for (int32_t i = 0; i < INSTANCE_ALARMS; ++i) {
        // The longest text that fits is 15 characters and the terminator: "i_timer[10]" takes 11,
        // and snprintf would cut an index of more than six digits.
        char name[16];
        std::snprintf(name, sizeof name, "i_timer[%d]", i);
        Int(console, name, i_timer[i]);
    }
    Int(console, "i_marked", i_marked);
    Int(console, "i_deactivated", i_deactivated);
    Int(console, "i_pathindex", i_pathindex);
    Real(console, "i_pathposition", i_pathposition);
    Real(console, "i_pathpositionprevious", i_pathpositionprevious);
    Real(console, "i_pathspeed", i_pathspeed);
    Real(console, "i_pathscale", i_pathscale);
    Real(console, "i_pathorientation", i_pathorientation);
    Int(console, "i_pathend", i_pathend);
    Real(console, "i_pathxstart", i_pathxstart);
    Real(console, "i_pathystart", i_pathystart);
    Int(console, "i_timelineindex", i_timelineindex);
    Real(console, "i_timelineposition", i_timelineposition);
    Real(console, "i_timelinespeed", i_timelinespeed);
    Int(console, "i_timelinerunning", i_timelinerunning);
    Int(console, "i_timelineloop", i_timelineloop);
    if (m_variables != nullptr)
        m_variables->Print(console);
    for (int32_t i = 0; i < m_slots.Count(); ++i) {
        // One line is built from three calls, because the value is printed by Variable_PrintValue
        // and the line break has to follow it.
        console->Output("slot[%d] = ", i);
        Variable_PrintValue(console, &m_slots.Values()[i]);
        console->Output("\n");
    }
}
