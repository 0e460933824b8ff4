/*
 * Checks the list of code entries before the game data is used and, once loading is done, runs
 * each entry's bytecode through the virtual machine's verifier. Runner_ReadCodeList checks each
 * entry that is present and only then stores the list in g_RunnerImage. Runner_VerifyCode later
 * walks that stored list without repeating the bounds checks, so it depends on the first step
 * having succeeded. An entry offset of 0 marks an absent code id, and both walks skip it.
 */
#include "Runner/Runner_LoadCode.h"

#include <climits>

#include "Code/Code_DataFile.h"
#include "Code/Code_Function.h"
#include "Code/Code_Variable.h"
#include "VM/VM_Verify.h"
#include "Runner/Runner_Load.h"
#include "Script/Script_Main.h"
#include "Support/Support_ShownText.h"
#include "Variable/Variable_BuiltIn.h"

namespace {

constexpr uint32_t kEntryHeader = 8;  // u32 name, u32 bytecode length

// One entry: its header and bytecode lie inside the chunk, on a word boundary (the virtual
// machine reads the words in place), and its name is a text of the image.
bool CheckCodeEntry(CImageReader& reader, uint32_t entry, uint64_t first, uint64_t end)
{
    // The eight header bytes must be known to lie inside the chunk before the name and length are
    // read from them.
    if (!reader.CheckWithin(entry, kEntryHeader, first, end, "code entry"))
        return false;
    if (entry % 4 != 0)
        return reader.Fail("the code entry at %u is not on a 4-byte boundary", entry);
    const char* name = nullptr;
    if (!reader.String(reader.U32At(entry), &name, "code name"))
        return false;
    const uint32_t length = reader.U32At(entry + 4);
    // The upper limit keeps the later cast to int32_t in Runner_VerifyCode from turning negative.
    if (length % 4 != 0 || length > INT32_MAX)
        return reader.Fail("a bytecode length of %u is not a whole number of words", length);
    // Widened to 64 bits so an offset near the top of the range cannot wrap. An entry at 1000 with
    // length 12 has its bytecode at 1008 up to 1020.
    return reader.CheckWithin(static_cast<uint64_t>(entry) + kEntryHeader, length, first, end, "bytecode");
}

}  // namespace

bool Runner_ReadCodeList(uint8_t* payload, size_t size, uint8_t*)
{
    CImageReader reader = Runner_ImageReader();
    reader.SetChunk(ChunkId("CODE"));
    const size_t first = reader.OffsetOf(payload);
    const uint64_t end = static_cast<uint64_t>(first) + size;
    uint32_t count = 0;
    if (!reader.Check(first, size, "code") || !reader.List(first, end, 4, &count, "code list"))
        return false;
    for (uint32_t i = 0; i < count; ++i) {
        reader.SetEntry(i);
        const uint32_t entry = reader.U32At(first + 4 + 4 * static_cast<size_t>(i));
        if (entry != 0 && !CheckCodeEntry(reader, entry, first, end))
            return false;
    }
    // Drops the index left by the loop, since a refusal here concerns the whole list.
    reader.SetEntry(-1);
    if (!Code_SetCodeChunk(payload, size))
        return reader.Fail("the code units refused the code list");
    g_RunnerImage.bytecodePresent = 1;
    g_RunnerImage.codeList = payload + 4;
    g_RunnerImage.codeCount = count;
    return true;
}

// The chunk still needs a reader that returns true, because the main pass fails on an id without
// one.
bool Runner_LoadCode(uint8_t*, size_t, uint8_t*)
{
    return true;
}

bool Runner_VerifyCode()
{
    // An image that brought no code list has nothing to verify.
    if (g_RunnerImage.codeList == nullptr)
        return true;
    VMVerifyLimits limits;
    limits.stringCount = static_cast<int32_t>(g_RunnerImage.stringCount);
    limits.builtinVariableCount = Variable_BuiltInCount();
    limits.userVariableCount = Code_Variable_Count();
    limits.builtinCount = Code_Function_Count();
    limits.scriptCount = Script_Count();
    // Extension functions are not known to this runner yet: their ids are left unchecked.

    CImageReader reader = Runner_ImageReader();
    reader.SetChunk(ChunkId("CODE"));
    const size_t list = reader.OffsetOf(g_RunnerImage.codeList);
    for (uint32_t i = 0; i < g_RunnerImage.codeCount; ++i) {
        const uint32_t entry = reader.U32At(list + 4 * static_cast<size_t>(i));
        if (entry == 0)
            continue;
        reader.SetEntry(i);
        const uint32_t length = reader.U32At(entry + 4);
        char error[256];
        if (!VM_VerifyCode(reader.Base() + entry + kEntryHeader, static_cast<int32_t>(length), limits, error,
                           sizeof error)) {
            const uint32_t name = reader.U32At(entry);
            // An entry may have name offset 0, which must not be turned into a text pointer.
            return reader.Fail("the bytecode of %s fails its check: %s",
                               name != 0
                                   ? Support_ShownText(reinterpret_cast<const char*>(reader.Base() + name)).c_str()
                                   : "(no name)",
                               error);
        }
    }
    return true;
}
