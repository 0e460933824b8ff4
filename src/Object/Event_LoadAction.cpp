/*
 * Bounds-checks one action record, then yields either its code id or its source text, whichever
 * the caller's mode asks for.
 */
#include "Object/Event_LoadAction.h"

#include "Code/Code_DataFile.h"
#include "Code/Code_Main.h"
#include "Runner/Runner_ImageReader.h"

namespace {

constexpr uint32_t kActionRecordSize = 64;  // the reader uses the words at 32 and 60
constexpr uint32_t kActionCodeId = 32;
constexpr uint32_t kActionSource = 60;

}  // namespace

bool Event_ReadActionRecord(CImageReader& r, bool byCodeId, uint32_t action, const ActionRecordLabels& labels,
                            int32_t* codeId, const char** text)
{
    // Must come before the reads: the last word used starts at 60 and ends at 64, exactly the
    // checked size.
    if (!r.Check(action, kActionRecordSize, labels.record))
        return false;
    *codeId = static_cast<int32_t>(r.U32At(static_cast<size_t>(action) + kActionCodeId));
    *text = nullptr;
    if (byCodeId) {
        // With a compiled table the id passes unchecked here.
        if (!Code_HasCompiledTable() && (*codeId < 0 || *codeId >= Code_EntryCount()))
            return r.Fail("%s names code id %d; the code chunk holds %d", labels.owner, *codeId, Code_EntryCount());
        return true;
    }
    return r.String(r.U32At(static_cast<size_t>(action) + kActionSource), text, labels.code);
}
