// The action record that objects' events and timelines' moments share in the data file: only its
// code id (word 32) and its source text (word 60) are read.
#pragma once

#include <cstdint>

class CImageReader;

// What a failure report names: the record, the code text, and the owner ("event (3, 0)").
struct ActionRecordLabels {
    const char* record;
    const char* code;
    const char* owner;
};

// Checks the record at `action` and reads its code: with `byCodeId` the code id, which must name
// an entry of the code chunk unless the code is compiled into the program; otherwise the source
// text (*text stays nullptr for code ids). False, with a report through the reader, on bad data.
bool Event_ReadActionRecord(CImageReader& reader, bool byCodeId, uint32_t action, const ActionRecordLabels& labels,
                            int32_t* codeId, const char** text);
