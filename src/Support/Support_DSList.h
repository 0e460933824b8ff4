// The script list (ds_list): values in slots 0 .. count - 1. Values enter and leave by copy and
// move inside the block as whole records. A slot may hold a real tagged as owning a ds_map or a
// ds_list (Support_DSOwnership.h): clearing, destroying or overwriting that slot destroys the
// owned container, and copies never carry the tag. Main thread only.
#pragma once

#include "Value/Code_Value.h"
#include "Support/Support_DSSlots.h"

#include <cstdint>

class CDS_List {
public:
    CDS_List() = default;
    // Clear (destroying owned containers), then the slot block is freed.
    virtual ~CDS_List();
    CDS_List(const CDS_List&) = delete;
    CDS_List& operator=(const CDS_List&) = delete;

    // Appends a copy (tags included); the block grows by the larger of 16 and capacity / 8. False
    // (nothing added) when the list cannot grow.
    bool Add(const ScriptValue* value);
    // Inserts a copy at `index` (0 .. count; count appends), moving the later values up. False for
    // another index.
    bool Insert(int32_t index, const ScriptValue* value);
    // Stores a copy at `index`. An index at or past the end extends the list to index + 1 values;
    // the slots in between join holding the real 0.
    // `previous`, when given (a valid value, released first), receives an untagged copy of the
    // slot's old value. False (nothing stored) for a negative index or one the list cannot reach.
    bool Set(int32_t index, const ScriptValue* value, ScriptValue* previous = nullptr);
    // Overwrites the value at an index within the list; false otherwise.
    bool Replace(int32_t index, const ScriptValue* value);
    // Removes the value at an index within the list, moving the later values down; false otherwise.
    bool Delete(int32_t index);
    // The first index whose value compares equal (DS_CompareValues), -1 when none.
    int32_t FindIndex(const ScriptValue* value) const;
    // The value at an index within the list, else nullptr.
    const ScriptValue* Get(int32_t index) const;
    bool Empty() const { return m_count == 0; }
    int32_t Size() const { return m_count; }
    // Insertion sort by DS_CompareValues. Ascending keeps equal values in order; descending ends
    // with equal values in the reverse of their order.
    void Sort(bool ascending);
    // count * 8 exchanges of two slots drawn with Random_Int.
    void Shuffle();
    // Marks the real at an index as owning the container of its id (tag VALUE_TAG_MAP or
    // VALUE_TAG_LIST, replacing any tag it had); false for an index outside the list, a value that
    // is not a real or another tag.
    bool MarkOwner(int32_t index, uint32_t tag);
    // Releases every value, destroying the containers tagged values own; the values end undefined
    // and the slot block and its capacity are kept.
    void Clear();
    // Becomes a copy of `other` with the tags dropped (a copy does not own); nullptr clears.
    void CopyFrom(const CDS_List* other);

    // The slots, for the text form: Size() values in list order.
    int32_t Capacity() const { return m_slots.Capacity(); }
    const ScriptValue* Slots() const { return m_slots.Items(); }
    // The text form (Support_DSText.h): a new hexadecimal text (MEM_FREE); nullptr when too large.
    char* WriteToText() const;
    // Replaces the whole content with that of a text of WriteToText, the block sized exactly to it;
    // the old values are released as Clear does (destroying what tagged values own). False, with
    // the list unchanged, for the text of another container or a damaged one.
    bool ReadFromText(const char* text);
    // True while an operation of this list is running (ownership cycles leave it alone then).
    bool IsBusy() const { return m_busy != 0; }

private:
    static constexpr int32_t kGrowth = 16;

    // Makes room for one more value with the given growth; false when the block cannot grow.
    bool RoomForOneMore(int32_t growth);

    int32_t m_count = 0;
    mutable int32_t m_busy = 0;
    CDsSlots m_slots;
};
