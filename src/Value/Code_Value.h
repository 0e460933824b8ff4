// The dynamic value every script sees (variables, array elements, builtin arguments and results,
// stack slots, container entries) and the reference-counted two-dimensional array it can hold.
//
// A value is 16 bytes: an 8-byte payload, a flags word of the holder's and a kind word whose low
// 24 bits are the kind and whose top bits tag a real that owns a ds_map (bit 31) or a ds_list
// (bit 30). Values are plain data: ownership of texts and array references is managed explicitly
// through Free, Copy and Set, as every holder (stacks, containers, variable lists) keeps them in
// raw blocks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class IBuffer;
struct ScriptArray;

enum ValueKind : uint32_t {
    VALUE_REAL = 0,
    VALUE_STRING = 1,
    VALUE_ARRAY = 2,
    VALUE_INT64 = 3,
    VALUE_INT32 = 4,
    VALUE_UNDEFINED = 5,
    VALUE_PTR = 6,
};

constexpr uint32_t VALUE_KIND_MASK = 0x00FFFFFF;
constexpr uint32_t VALUE_TAG_MASK = 0xFF000000;
constexpr uint32_t VALUE_TAG_MAP = 0x80000000;   // a real that is the index of an owned ds_map
constexpr uint32_t VALUE_TAG_LIST = 0x40000000;  // a real that is the index of an owned ds_list

// Arrays are addressed by one packed index: row * 32000 + column; -1 is the whole value.
constexpr int32_t ARRAY_ROW_STRIDE = 32000;

// The longest text, in bytes, that an operator or a builtin builds. A longer result is the script
// error of the operator or builtin that would have built it, never an exhaustion of memory.
constexpr size_t VALUE_TEXT_LIMIT = 64 * 1024 * 1024;

struct ScriptValue {
    union {
        double real;
        char* text;  // owned; nullptr is the empty string
        ScriptArray* array;
        int64_t i64;
        int32_t i32;
        void* ptr;
        uint64_t bits;  // the whole payload, for clearing
    };
    uint32_t flags;
    uint32_t kind;

    uint32_t Kind() const { return kind & VALUE_KIND_MASK; }

    // Makers of fresh values (no previous content is released).
    // Inline: every getter and arithmetic result makes one.
    static ScriptValue Real(double v)
    {
        ScriptValue value;
        value.real = v;
        value.flags = 0;
        value.kind = VALUE_REAL;
        return value;
    }
    static ScriptValue Undefined()
    {
        ScriptValue value;
        value.bits = 0;
        value.flags = 0;
        value.kind = VALUE_UNDEFINED;
        return value;
    }
    // A string value owning a copy of `text` (nullptr stays the empty string).
    static ScriptValue String(const char* text);

    // Releases what the value owns; it ends undefined with the whole payload cleared.
    static void Free(ScriptValue* v);
    // Shallow copy into a destination that is undefined, released or a string.
    static void Copy(ScriptValue* dst, const ScriptValue* src);
    // Free(dst) then Copy(dst, src): the usual store into a slot.
    static void Set(ScriptValue* dst, const ScriptValue* src);
    // As Copy, but an array source gets a private duplicate record owned by dst.
    static void Assign(ScriptValue* dst, const ScriptValue* src);
    // Reads an element (or the whole value for index -1) into a released `out`; false and real 0
    // when out of range (the bounds record is filled).
    static bool GetElement(ScriptValue* out, ScriptValue* src, int32_t index);
    // Writes an element into a value that already holds a record, growing rows as needed.
    static void StoreElement(ScriptValue* arrayValue, const ScriptValue* value, int32_t index);
    // The script-level element store with copy-on-write.
    static void SetElement(ScriptValue* target, const ScriptValue* value, int32_t index);
    // The l-value of an element for compiled code; nullptr for a negative row or column.
    static ScriptValue* GetElementRef(ScriptValue* target, int32_t index);
    // The element's address without growth or copying; nullptr when absent.
    static ScriptValue* GetElementPtr(ScriptValue* value, int32_t index);
    // Appends the text form to a growing buffer (memory manager block); see the text rules.
    static void AppendText(char** cursor, char** buffer, size_t* capacity, const ScriptValue* value);
    // The whole text form, as string() writes it.
    static std::string TextForm(const ScriptValue* value);
    // Value equality of the map keys.
    static bool Equals(const ScriptValue* a, const ScriptValue* b);
    // The saved record of a value through a binary buffer.
    static void Serialise(const ScriptValue* value, IBuffer* buffer);
    // False when the record is damaged or truncated; the value then holds what was read validly.
    static bool Deserialise(ScriptValue* value, IBuffer* buffer);
    // Copies all 16 bytes and clears the tag byte of the destination's kind word.
    static void CopyUntagged(ScriptValue* dst, const ScriptValue* src);
};

static_assert(sizeof(ScriptValue) == 16, "a value is 16 bytes");

struct ScriptArrayRow {
    int32_t length;
    // Items the values block has room for when the element store grew it; 0 when not recorded
    // (a block made to its length elsewhere), and the store then asks the allocator.
    int32_t capacity;
    ScriptValue* values;
};

struct ScriptArray {
    int32_t refCount;
    ScriptArrayRow* rows;
    ScriptValue* owner;
    int32_t rowCount;

    // A new record: count 1, no rows, the given owner.
    static ScriptArray* Create(ScriptValue* owner);
    // A private copy whose elements are shallow copies; nullptr gives nullptr.
    static ScriptArray* Duplicate(const ScriptArray* record, ScriptValue* owner);
};

// The ordering of the data-structure containers: -1, 0 or 1.
int DS_CompareValues(const ScriptValue* a, const ScriptValue* b);
// A total order for sorting (reals, then strings, then other kinds by kind; NaN consistent).
int DS_CompareValuesTotal(const ScriptValue* a, const ScriptValue* b);
// The ds precision becomes |x| (1e-8 at start).
void DS_SetPrecision(double x);
double DS_GetPrecision();

// A real, int32 or int64 value as a real; 0 for nullptr and every other kind.
double Value_NumberAsReal(const ScriptValue* value);

// The array bounds error record, filled by out-of-range element accesses.
struct ArrayBoundsError {
    bool flag = false;
    int32_t row = 0;
    int32_t column = 0;
    int32_t rowCount = 0;
    int32_t rowLength = -1;
};

extern ArrayBoundsError g_ArrayBoundsError;
