// The instance's record in a saved game, and the copy of an instance.
#include <algorithm>
#include <iterator>

#include "Buffer/Buffer_Interface.h"
#include "Buffer/Buffer_Record.h"
#include "Object/Instance_Main.h"
#include "Object/Object_Main.h"
#include "Sprite/Skeleton/Skeleton_Instance.h"
#include "Variable/Variable_Main.h"

namespace {

// Integers and bytes are written as s32 (the blend colour as u32), floats as f32.
struct RecordWriter : BufferRecordWriter {
    // The cast keeps the 32 bits as they are: -1 is written as 0xFFFFFFFF, and the reader's cast
    // makes it -1 again.
    void Colour(int32_t colour) { U32(static_cast<uint32_t>(colour)); }
};

struct RecordReader : BufferRecordReader {
    uint8_t Byte() { return Flag(); }
    int32_t Colour() { return static_cast<int32_t>(U32()); }
};

}  // namespace

// Restore reads the values back by position alone, so a field added, dropped or moved here needs
// the same change there.
void CGameInstance::Save(IBuffer* buffer) const
{
    RecordWriter w{{buffer}};
    w.Int(i_id);
    w.Int(i_deactivated);
    w.Int(i_objindex);
    w.Int(i_spriteindex);
    for (float value : {i_imageindex, i_imagespeed, i_imagescalex, i_imagescaley, i_imageangle, i_imagealpha})
        w.Float(value);
    w.Colour(i_imageblend);
    w.Int(i_maskindex);
    w.Float(i_depth);
    w.Int(i_precise);
    for (float value : {i_x, i_y, i_xstart, i_ystart, i_xprevious, i_yprevious, i_direction, i_speed, i_friction,
                        i_gravitydir, i_gravity, i_hspeed, i_vspeed})
        w.Float(value);
    // i_bbox holds left, top, right, bottom, but the record has right before top, hence the index
    // order 0, 2, 1, 3.
    for (int32_t side : {0, 2, 1, 3})  // left, right, top, bottom
        w.Int(i_bbox[side]);
    w.Int(i_visible);
    w.Int(i_solid);
    w.Int(i_persistent);
    // The number of alarms is not written, so the length of i_timer is part of the record's
    // layout.
    for (int32_t alarm : i_timer)
        w.Int(alarm);
    w.Int(i_marked);
    w.Int(i_pathindex);
    for (float value : {i_pathposition, i_pathpositionprevious, i_pathspeed, i_pathscale, i_pathorientation})
        w.Float(value);
    w.Int(i_pathend);
    w.Float(i_pathxstart);
    w.Float(i_pathystart);
    w.Int(i_timelineindex);
    w.Float(i_timelineposition);
    w.Float(i_timelinespeed);
    w.Int(i_timelinerunning);
    w.Int(i_timelineloop);
    w.Int(outsideRoom);
    // One variable block ends the record, taken from the slots when there are any and otherwise
    // from the list.
    if (m_slots.Values() != nullptr) {
        m_slots.Save(buffer);
    } else if (m_variables != nullptr) {
        m_variables->Save(buffer);
    } else {
        // Restore goes on to load variables once the fixed fields are read, so an instance without
        // any still writes an empty list.
        CVariableList empty;
        empty.Save(buffer);
    }
}

// Reads what Save wrote, in the same order. With join false the instance is not asked to enter its
// object's lists. Fields are stored as they are read, so after a false result the instance may
// hold a mixture of old and new values.
bool CGameInstance::Restore(IBuffer* buffer, bool join)
{
    RecordReader r{{buffer}};
    i_id = r.Int();
    // This comes before SetObject because the join condition there reads i_deactivated: with join
    // true and a stored 1, SetObject is given false.
    SetDeactivated(r.Byte());
    const int32_t objectIndex = r.Int();
    SetObject(objectIndex, join && !i_deactivated);
    i_spriteindex = r.Int();
    for (float* field : {&i_imageindex, &i_imagespeed, &i_imagescalex, &i_imagescaley, &i_imageangle, &i_imagealpha})
        *field = r.Float();
    i_imageblend = r.Colour();
    i_maskindex = r.Int();
    i_depth = r.Float();
    i_precise = r.Byte();
    for (float* field : {&i_x, &i_y, &i_xstart, &i_ystart, &i_xprevious, &i_yprevious, &i_direction, &i_speed,
                         &i_friction, &i_gravitydir, &i_gravity, &i_hspeed, &i_vspeed})
        *field = r.Float();
    // Same side order as in Save: the third value read is the top and goes to i_bbox[1].
    for (int32_t side : {0, 2, 1, 3})
        i_bbox[side] = r.Int();
    i_visible = r.Byte();
    i_solid = r.Byte();
    i_persistent = r.Byte();
    for (int32_t& alarm : i_timer)
        alarm = r.Int();
    SetMarked(r.Byte());
    i_pathindex = r.Int();
    for (float* field : {&i_pathposition, &i_pathpositionprevious, &i_pathspeed, &i_pathscale, &i_pathorientation})
        *field = r.Float();
    i_pathend = r.Int();
    i_pathxstart = r.Float();
    i_pathystart = r.Float();
    i_timelineindex = r.Int();
    i_timelineposition = r.Float();
    i_timelinespeed = r.Float();
    i_timelinerunning = r.Byte();
    i_timelineloop = r.Byte();
    outsideRoom = r.Byte();
    // The reads above are not tested one by one; ok is looked at once, before the variables are
    // loaded from the same buffer.
    if (!r.ok)
        return false;
    // The choice depends on how this instance keeps its variables, not on a mark in the record.
    if (m_slots.Values() != nullptr)
        return m_slots.Load(buffer);
    if (m_variables == nullptr)
        m_variables = new CVariableList();
    return m_variables->Load(buffer);
}

// Makes this instance a duplicate of the source, id included. With join false it gets the object
// pointer but is not added to that object's instances.
void CGameInstance::CopyFrom(const CGameInstance& source, bool join)
{
    // Without this test, copying an instance onto itself would take it out of its object's lists,
    // and with join false nothing would put it back.
    if (&source == this)
        return;
    // Done while m_object still names the old object, since the pointer is replaced further down.
    LeaveObjectLists();
    carriedOver = 0;
    i_id = source.i_id;
    i_spriteindex = source.i_spriteindex;
    i_imageindex = source.i_imageindex;
    i_imagespeed = source.i_imagespeed;
    i_imagescalex = source.i_imagescalex;
    i_imagescaley = source.i_imagescaley;
    i_imageangle = source.i_imageangle;
    i_imagealpha = source.i_imagealpha;
    i_imageblend = source.i_imageblend;
    i_maskindex = source.i_maskindex;
    i_depth = source.i_depth;
    i_precise = source.i_precise;
    i_x = source.i_x;
    i_y = source.i_y;
    i_xstart = source.i_xstart;
    i_ystart = source.i_ystart;
    i_xprevious = source.i_xprevious;
    i_yprevious = source.i_yprevious;
    i_direction = source.i_direction;
    i_speed = source.i_speed;
    i_friction = source.i_friction;
    i_gravitydir = source.i_gravitydir;
    i_gravity = source.i_gravity;
    i_hspeed = source.i_hspeed;
    i_vspeed = source.i_vspeed;
    // The flag travels with the box, so a box that was out of date in the source is still known to
    // be so here.
    bboxDirty = source.bboxDirty;
    std::copy(std::begin(source.i_bbox), std::end(source.i_bbox), std::begin(i_bbox));
    NoteBoxChanged();
    i_visible = source.i_visible;
    i_solid = source.i_solid;
    i_persistent = source.i_persistent;
    i_objindex = source.i_objindex;
    m_object = source.m_object;
    m_previousObject = nullptr;
    // Comes after i_objindex and m_object are set, so the object receives an instance that already
    // names it.
    if (join && m_object != nullptr)
        m_object->AddInstance(this);
    std::copy(std::begin(source.i_timer), std::end(source.i_timer), std::begin(i_timer));
    // Skipped only when neither side has slots; a source without them must still replace the ones
    // held here.
    if (source.m_slots.Values() != nullptr || m_slots.Values() != nullptr)
        m_slots.CopyFrom(source.m_slots);
    // An existing list is reused. When the source has none, the list here is emptied but kept, so
    // m_variables can be non-null where the source's is null.
    if (source.m_variables != nullptr) {
        if (m_variables == nullptr)
            m_variables = new CVariableList();
        m_variables->CopyFrom(*source.m_variables);
    } else if (m_variables != nullptr) {
        m_variables->Clear();
    }
    // Both flags go through their setters, as in Restore, because together they decide whether the
    // instance counts as live.
    SetMarked(source.i_marked);
    SetDeactivated(source.i_deactivated);
    i_pathindex = source.i_pathindex;
    i_pathposition = source.i_pathposition;
    i_pathpositionprevious = source.i_pathpositionprevious;
    i_pathspeed = source.i_pathspeed;
    i_pathscale = source.i_pathscale;
    // The state is duplicated, not shared, so the two instances can animate and be freed
    // independently; a source without one leaves nullptr here.
    skeleton.reset(source.skeleton ? new CSkeletonInstance(*source.skeleton) : nullptr);
    i_pathorientation = source.i_pathorientation;
    i_pathend = source.i_pathend;
    i_pathxstart = source.i_pathxstart;
    i_pathystart = source.i_pathystart;
    i_timelineindex = source.i_timelineindex;
    i_timelineposition = source.i_timelineposition;
    i_timelinespeed = source.i_timelinespeed;
    i_timelinerunning = source.i_timelinerunning;
    i_timelineloop = source.i_timelineloop;
    creationCode = source.creationCode;
    outsideRoom = source.outsideRoom;
}
