// The checksum file of a saved game: its text, and the check of a saved game against it.
#include "Run/Run_SaveSum.h"

#include <zlib.h>

#include <cstdio>
#include <memory>

#include "LoadSave/LoadSave.h"
#include "Platform/MemoryManager.h"

namespace {

// "4294967295 ffffffff\n"
constexpr size_t kLineMax = 20;
// The largest uint32_t, 4294967295, has ten digits. With the space, eight hex digits and the
// newline that makes the 20 of kLineMax.
constexpr int kSizeDigitsMax = 10;
constexpr int kCrcDigits = 8;

using FileBlock = std::unique_ptr<uint8_t, MemFree>;

// The returned block owns the bytes and releases them through MemFree; a failed read shows as an
// empty block.
FileBlock ReadFrom(bool inSaveFolder, const char* name, size_t* size)
{
    return FileBlock(static_cast<uint8_t*>(inSaveFolder ? LoadSave_ReadSaveFile(name, size)
                                                        : LoadSave_ReadBundleFile(name, size)));
}

// Upper-case digits give -1, since Run_SaveSumText writes lower case and a sum has just one
// accepted spelling.
int HexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    return -1;
}

// One line at *at: decimal size without leading zeros, one space, eight lower-case hex digits, a
// newline. Moves *at past it.
bool ParseLine(const char** at, const char* end, RunSaveSum* out)
{
    const char* p = *at;
    uint64_t size = 0;
    int digits = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p, ++digits) {
        // An eleventh digit is refused, and so is a digit after a leading zero: "0" passes, "07"
        // fails at the 7. Ten digits cannot overflow the 64-bit `size`.
        if (digits == kSizeDigitsMax || (digits == 1 && size == 0))
            return false;
        size = size * 10 + static_cast<uint64_t>(*p - '0');
    }
    // Ten digits can still exceed 32 bits: 4294967296 is refused here. The test against `end`
    // comes before the read, as the text need not end in a zero byte.
    if (digits == 0 || size > UINT32_MAX || p == end || *p++ != ' ')
        return false;
    uint32_t crc = 0;
    for (int i = 0; i < kCrcDigits; ++i, ++p) {
        const int digit = p < end ? HexDigit(*p) : -1;
        if (digit < 0)
            return false;
        // Each digit moves the earlier ones up four bits, so "0a" gives 10 and eight digits fill
        // the 32 bits exactly.
        crc = crc << 4 | static_cast<uint32_t>(digit);
    }
    if (p == end || *p++ != '\n')
        return false;
    // Results are stored only once the newline has matched, so a refused line leaves both *out and
    // *at as they were.
    out->size = static_cast<uint32_t>(size);
    out->crc = crc;
    *at = p;
    return true;
}

}  // namespace

RunSaveSum Run_SaveSumOf(const void* bytes, size_t size)
{
    RunSaveSum sum;
    sum.size = static_cast<uint32_t>(size);
    // zlib's starting value is 0, so an empty saved game gets the line "0 00000000" and `bytes` is
    // not read.
    const uLong start = crc32_z(0L, Z_NULL, 0);
    sum.crc = static_cast<uint32_t>(size > 0 ? crc32_z(start, static_cast<const Bytef*>(bytes), size) : start);
    return sum;
}

std::string Run_SaveSumName(const char* name)
{
    return std::string(name != nullptr ? name : "") + ".sum";
}

std::string Run_SaveSumText(const std::vector<RunSaveSum>& sums)
{
    std::string text;
    for (const RunSaveSum& sum : sums) {
        // One more than kLineMax, for the terminating zero that snprintf adds.
        char line[kLineMax + 1];
        std::snprintf(line, sizeof line, "%u %08x\n", sum.size, sum.crc);
        text += line;
    }
    return text;
}

bool Run_ParseSaveSums(const char* text, size_t size, std::vector<RunSaveSum>* out)
{
    out->clear();
    if (text == nullptr)
        return false;
    const char* at = text;
    const char* end = text + size;
    while (at < end) {
        RunSaveSum sum;
        // The count is tested first, so anything after a second line, even a single stray byte,
        // refuses the whole text.
        if (out->size() == RUN_SAVE_SUMS_MAX || !ParseLine(&at, end, &sum))
            return false;
        out->push_back(sum);
    }
    // An empty checksum file is refused too, which Run_CheckSaveSum reports as Damaged.
    return !out->empty();
}

RunSaveSumCheck Run_CheckSaveSum(const char* name, bool inSaveFolder, const RunSaveSum& sum)
{
    const std::string sumName = Run_SaveSumName(name);
    // Existence is asked apart from the read. A checksum file that is there but cannot be read
    // then gives a null text and Damaged; taken for NoSumFile, it would let the saved game load
    // unchecked.
    const bool exists =
        inSaveFolder ? LoadSave_SaveFileExists(sumName.c_str()) : LoadSave_BundleFileExists(sumName.c_str());
    if (!exists)
        return RunSaveSumCheck::NoSumFile;
    size_t size = 0;
    const FileBlock text = ReadFrom(inSaveFolder, sumName.c_str(), &size);
    std::vector<RunSaveSum> sums;
    if (!Run_ParseSaveSums(reinterpret_cast<const char*>(text.get()), size, &sums))
        return RunSaveSumCheck::Damaged;
    for (const RunSaveSum& listed : sums) {
        if (listed == sum)
            return RunSaveSumCheck::Listed;
    }
    return RunSaveSumCheck::NotListed;
}

bool Run_SumOfSavedFile(const char* name, RunSaveSum* out)
{
    if (!LoadSave_SaveFileExists(name))
        return false;
    size_t size = 0;
    const FileBlock bytes = ReadFrom(true, name, &size);
    if (bytes == nullptr)
        return false;
    *out = Run_SaveSumOf(bytes.get(), size);
    return true;
}
