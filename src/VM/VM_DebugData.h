// The debugger's windows onto the script data structures and its setters of one element. A window
// is the container's size, then at most kDebugWindowLength elements from a start: a start of 0 or
// more gives the elements from there (none at or past the end); a negative start gives all of a
// container of at most kDebugWindowLength elements, else none. An id that names no container
// writes the u32 0xFFFFFFFF instead.
#pragma once

#include <cstdint>

class IBuffer;
struct ScriptValue;

constexpr int32_t kDebugWindowLength = 50;
// A grid asked with a negative start shows all its columns only up to this many cells.
constexpr int32_t kDebugGridWindowCells = 400;
constexpr uint32_t kDebugNoContainer = 0xFFFFFFFFu;

// Size, window length, values (list order, a stack from its top, a queue from its head).
void GetDSList(IBuffer* packet, int32_t id, int32_t start);
void GetDSStack(IBuffer* packet, int32_t id, int32_t start);
void GetDSQueue(IBuffer* packet, int32_t id, int32_t start);
// Size, window length, then value and priority (f64) pairs.
void GetDSPriority(IBuffer* packet, int32_t id, int32_t start);
// Size, window length, then key and value pairs in the map's walk order; the length counts the
// pairs written.
void GetDSMap(IBuffer* packet, int32_t id, int32_t start);
// Width, height, column count, then each column's cells from row 0 down: a start inside the grid
// gives that one column, a start past its width none, a negative start every column of a grid of
// at most kDebugGridWindowCells cells (else none).
void GetDSGrid(IBuffer* packet, int32_t id, int32_t start);

// Replace one element with a copy of the value; false, nothing changed, for a bad id or position.
// A grid's position is its column, `row` the row; the others ignore `row`.
bool SetDSList(int32_t id, int32_t position, const ScriptValue* value);
bool SetDSStack(int32_t id, int32_t position, const ScriptValue* value);
bool SetDSQueue(int32_t id, int32_t position, const ScriptValue* value);
bool SetDSPriority(int32_t id, int32_t position, const ScriptValue* value);
bool SetDSMap(int32_t id, int32_t position, const ScriptValue* value);
bool SetDSGrid(int32_t id, int32_t column, int32_t row, const ScriptValue* value);
