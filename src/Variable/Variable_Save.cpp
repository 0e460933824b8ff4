// The saved records of a variable list and of the globals. Every count read is checked against
// the bytes left in the buffer, so a damaged record cannot make a load allocate or loop beyond
// what the buffer could hold.
#include <memory>
#include <utility>
#include <vector>

#include "Base/Base_Console.h"
#include "Buffer/Buffer_Interface.h"
#include "Buffer/Buffer_Record.h"
#include "Code/Code_Variable.h"
#include "Platform/MemoryManager.h"
#include "Support/Support_ShownText.h"
#include "Variable/Variable_Globals.h"
#include "Variable/Variable_Main.h"

namespace {

// Fewest bytes a variable's record can take: an empty name (its terminator) and a value's kind.
constexpr int64_t kMinVariableBytes = 5;
// Bytes of one global-assigned flag.
constexpr int64_t kFlagBytes = 4;

// Reads and drops a value record.
bool SkipValue(IBuffer* buffer)
{
    ScriptValue discarded = ScriptValue::Undefined();
    const bool ok = ScriptValue::Deserialise(&discarded, buffer);
    ScriptValue::Free(&discarded);
    return ok;
}

}  // namespace

void CVariableList::Save(IBuffer* buffer) const
{
    if (buffer == nullptr)
        return;
    BufferRecordWriter{buffer}.Int(m_count);
    for (int32_t bucket = 0; bucket < BUCKETS; ++bucket) {
        for (const VariableNode* node = BucketHead(bucket); node != nullptr; node = node->bucketNext) {
            buffer->WriteString(Code_Variable_GetName(node->id));
            ScriptValue::Serialise(&node->value, buffer);
        }
    }
}

bool CVariableList::Load(IBuffer* buffer)
{
    Clear();
    if (buffer == nullptr)
        return false;
    BufferRecordReader r{buffer};
    const int32_t count = r.Count(kMinVariableBytes);
    if (!r.ok)
        return false;
    for (int32_t i = 0; i < count; ++i) {
        bool ok = false;
        char* name = buffer->ReadString(&ok);
        const int32_t id = ok ? Code_Variable_Find(name) : -1;
        if (ok && id < 0)
            DebugConsole.Output("WARNING: Load game failed to find variable \"%s\"\n", Support_ShownText(name).c_str());
        MEM_FREE(name);
        if (!ok)
            return false;
        if (id < 0) {
            if (!SkipValue(buffer))
                return false;
            continue;
        }
        // A name met twice keeps one variable: the later value.
        if (!ScriptValue::Deserialise(&FindOrAdd(id)->value, buffer))
            return false;
    }
    return true;
}

void Variable_SaveGlobals(IBuffer* buffer)
{
    if (buffer == nullptr)
        return;
    Variable_Globals()->Save(buffer);
    const std::vector<uint8_t>& flags = Variable_GlobalFlags();
    BufferRecordWriter w{buffer};
    w.Int(static_cast<int32_t>(flags.size()));
    for (uint8_t flag : flags)
        w.Int(flag != 0 ? 1 : 0);
}

bool Variable_ReadGlobals(IBuffer* buffer, VariableSavedGlobals* out)
{
    if (buffer == nullptr || out == nullptr)
        return false;
    auto list = std::make_unique<CVariableList>();
    if (!list->Load(buffer))
        return false;
    BufferRecordReader r{buffer};
    std::vector<uint8_t> flags(static_cast<size_t>(r.Count(kFlagBytes)), 0);
    for (uint8_t& flag : flags)
        flag = r.Flag();
    if (!r.ok)
        return false;
    out->list = std::move(list);
    out->flags = std::move(flags);
    return true;
}

void Variable_InstallGlobals(VariableSavedGlobals saved)
{
    if (saved.list)
        Variable_Globals()->CopyFrom(*saved.list);
    else
        Variable_Globals()->Clear();
    Variable_SwapGlobalFlags(&saved.flags);
}

bool Variable_LoadGlobals(IBuffer* buffer)
{
    VariableSavedGlobals saved;
    if (!Variable_ReadGlobals(buffer, &saved))
        return false;
    Variable_InstallGlobals(std::move(saved));
    return true;
}
