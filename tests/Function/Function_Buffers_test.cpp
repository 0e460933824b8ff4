// The "Buffers.." builtin family: registration, argument checks and the main operations.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Buffer/Buffer_Interface.h"
#include "Function/BuiltinFamilyTestSupport.h"
#include "LoadSave/LoadSaveTestAreas.h"

namespace {

// Drives the buffer builtins by name with script values and compares the described answer, such as
// "r:-1" for a real or "s:hi" for a text, and the error text. A table of names, argument counts
// and default answers feeds two broad tests, one for registration and one for refused calls. The
// other tests make their buffers through the builtins and run lists of steps against them. The
// steps in a list depend on each other, because the contents, the size and the read/write position
// carry over from one call to the next.
struct BufferRow {
    const char* name;
    int32_t argCount;
    const char* defaultResult;  // what every refused call answers
    const char* prefix;         // heading the argument messages
};

// The order of the rows is itself checked: row k must be the builtin registered k places after the
// first row. An empty prefix leaves the start of the message open, since the checks only search
// for the text, so just the rows with a prefix pin the builtin's name. The default result differs
// between close relatives, for example -1 for buffer_load but 0 for buffer_load_ext.
const BufferRow kBufferRows[] = {
    {"buffer_create", 3, "r:-1", "buffer_create: "},
    {"buffer_delete", 1, "r:0", ""},
    {"buffer_write", 3, "r:-1", ""},
    {"buffer_read", 2, "r:0", ""},
    {"buffer_poke", 4, "r:0", ""},
    {"buffer_peek", 3, "r:0", ""},
    {"buffer_seek", 3, "r:-1", ""},
    {"buffer_save", 2, "r:0", ""},
    {"buffer_save_ext", 4, "r:0", ""},
    {"buffer_load", 1, "r:-1", ""},
    {"buffer_load_ext", 3, "r:0", ""},
    {"buffer_copy", 5, "r:0", ""},
    {"buffer_fill", 5, "r:0", ""},
    {"buffer_get_size", 1, "r:-1", ""},
    {"buffer_tell", 1, "r:-1", ""},
    {"buffer_resize", 2, "r:0", ""},
    {"buffer_md5", 3, "r:-1", ""},
    {"buffer_sha1", 3, "r:-1", ""},
    {"buffer_base64_encode", 3, "r:-1", ""},
    {"buffer_base64_decode", 1, "r:-1", ""},
    {"buffer_base64_decode_ext", 3, "r:0", ""},
    {"buffer_sizeof", 1, "r:-1", ""},
    {"buffer_get_address", 1, "r:0", "buffer_get_address: "},
    {"buffer_get_surface", 5, "r:-1", ""},
    {"buffer_set_surface", 5, "r:-1", ""},
};

// Arguments of the right kinds for a row: texts where the builtin takes a file name or a text.
std::vector<ScriptValue> GoodKinds(const std::string& name, int32_t count, double buffer)
{
    // Starts with numbers throughout, the buffer id first and 1 for the rest, and then replaces
    // the one place that must be a text. For buffer_save_ext the result is {buffer, "x", 1, 1}.
    std::vector<ScriptValue> args;
    for (int32_t i = 0; i < count; ++i)
        args.push_back(Num(i == 0 ? buffer : 1));
    const bool textFirst = name == "buffer_load" || name == "buffer_base64_decode";
    const bool textSecond = name == "buffer_save" || name == "buffer_save_ext" || name == "buffer_load_ext" ||
                            name == "buffer_base64_decode_ext";
    // These two builtins take no buffer id, so the text takes the place of the id put in above.
    if (textFirst)
        args[0] = Str("x");
    if (textSecond)
        args[1] = Str("x");
    return args;
}

class BufferBuiltinTest : public BuiltinFamilyTest {
protected:
    // Goes through buffer_create itself, so a refused request comes back as -1 and not as a test
    // failure. Tests that depend on the id being valid assert that it is at least 0.
    static double NewBuffer(int size, int kind = BUFFER_GROW, int alignment = 1)
    {
        return Real("buffer_create", {Num(size), Num(kind), Num(alignment)});
    }
};

TEST_F(BufferBuiltinTest, TheFamilyRegistersEveryNameInOrderWithItsArgumentCount)
{
    int32_t first = -1;
    // Only the first name is looked up. The other rows are reached by adding k to its id, so a
    // builtin registered out of order or in between shows up as a name mismatch.
    ASSERT_TRUE(Code_Function_Find(kBufferRows[0].name, &first));
    for (size_t k = 0; k < std::size(kBufferRows); ++k) {
        const BuiltinEntry* entry = Code_Function_Get(first + static_cast<int32_t>(k));
        ASSERT_NE(entry, nullptr);
        EXPECT_STREQ(entry->name, kBufferRows[k].name);
        EXPECT_EQ(entry->argCount, kBufferRows[k].argCount) << kBufferRows[k].name;
    }
}

// A wrong count, a wrong kind and a missing buffer are reported, answer the default result and
// change nothing. The argument block has exactly the arguments passed.
TEST_F(BufferBuiltinTest, EveryBuiltinChecksCountKindsAndBufferIds)
{
    // A live buffer stands behind the wrong-kind calls, so that a refusal comes from the
    // argument's kind and not from a missing buffer. Its size is read again at the end to show
    // that the refused calls left it alone.
    const double buffer = NewBuffer(4);
    for (const BufferRow& row : kBufferRows) {
        const std::string name = row.name;
        const std::string prefix = row.prefix;
        // One too few and one too many; a one-argument builtin is thus called with 0 and with 2
        // arguments. The arguments are plain numbers even where a text belongs, so the count has
        // to be judged before the kinds for the expected message to appear.
        for (const int32_t count : {row.argCount - 1, row.argCount + 1}) {
            CValueHolder result(CallExact(row.name, std::vector<ScriptValue>(static_cast<size_t>(count), Num(0))));
            EXPECT_EQ(DescribeValue(result.get()), row.defaultResult) << name;
            EXPECT_NE(TakeError().find(prefix + "Illegal argument count"), std::string::npos) << name << " " << count;
        }
        // Every argument of the wrong kind in turn: a text for a number, a number for a text.
        for (int32_t i = 0; i < row.argCount; ++i) {
            // A mismatched value in buffer_write is answered with "Wrong cvl type for buffer
            // type", not with the message expected here. The value arguments of buffer_poke and
            // buffer_fill are not skipped: with the type number used here, a text in their place
            // is an ordinary kind error.
            if (name == "buffer_write" && i == 2)
                continue;  // the value's kind follows the type (below)
            std::vector<ScriptValue> args = GoodKinds(name, row.argCount, buffer);
            // The kind is noted before the old value is freed, because the replacement is chosen
            // from it afterwards.
            const bool wasText = args[static_cast<size_t>(i)].kind == VALUE_STRING;
            ScriptValue::Free(&args[static_cast<size_t>(i)]);
            // The text is "0" on purpose: even a text that reads as a number must be refused, not
            // converted.
            args[static_cast<size_t>(i)] = wasText ? Num(0) : Str("0");
            CValueHolder result(CallExact(row.name, std::move(args)));
            EXPECT_EQ(DescribeValue(result.get()), row.defaultResult) << name << " argument " << i;
            EXPECT_NE(TakeError().find(prefix + "Illegal argument type"), std::string::npos) << name << " " << i;
        }
    }
    EXPECT_EQ(Result("buffer_get_size", {Num(buffer)}), "r:4");
    // Well-formed calls on ids that name no buffer. They give the same default results as the
    // argument checks, but buffer_delete treats a missing buffer as already done.
    RunSteps({
        {"buffer_get_size", {Num(1000000)}, "r:-1", "Illegal Buffer Index"},
        {"buffer_md5", {Num(-1), Num(0), Num(1)}, "r:-1", "Illegal Buffer Index"},
        {"buffer_get_address", {Num(1000000)}, "r:0", "buffer_get_address: Illegal Buffer Index"},
        {"buffer_delete", {Num(1000000)}, "r:0"},  // ignored without a message
    });
}

TEST_F(BufferBuiltinTest, CreateChecksSizeAndAlignment)
{
    // The size has to be above 0 for both kinds tried. For the alignment, 0 and 2048 are refused,
    // while the buffer created below shows that 1024 is still accepted.
    RunSteps({
        {"buffer_create", {Num(0), Num(BUFFER_GROW), Num(1)}, "r:-1", "buffer_create: Illegal size"},
        {"buffer_create", {Num(-8), Num(BUFFER_FIXED), Num(1)}, "r:-1", "buffer_create: Illegal size"},
        {"buffer_create", {Num(4), Num(BUFFER_GROW), Num(0)}, "r:-1", "buffer_create: Illegal alignment size"},
        {"buffer_create", {Num(4), Num(BUFFER_GROW), Num(2048)}, "r:-1", "buffer_create: Illegal alignment size"},
    });
    const double fast = NewBuffer(2, BUFFER_FAST, 1024);
    ASSERT_GE(fast, 0);
    // The 16-bit write would fit into the 2 bytes, so -4 comes from the type and not from lack of
    // room. The value 200.7 is stored as 200, so the fraction is dropped; rounding would have
    // given 201.
    RunSteps({
        {"buffer_write", {Num(fast), Num(BUFFER_U16), Num(1)}, "r:-4"},  // bytes only
        {"buffer_write", {Num(fast), Num(BUFFER_U8), Num(200.7)}, "r:0"},
        {"buffer_peek", {Num(fast), Num(0), Num(BUFFER_U8)}, "r:200"},
    });
}

// A deleted id is reused by the next buffer; deleting it again is quiet.
TEST_F(BufferBuiltinTest, DeletedIdsAreReused)
{
    const double b = NewBuffer(1);
    RunSteps({
        {"buffer_delete", {Num(b)}, "r:0"},
        {"buffer_delete", {Num(b)}, "r:0"},
        {"buffer_get_size", {Num(b)}, "r:-1", "Illegal Buffer Index"},
    });
    // Getting the same id back means that an id kept after its buffer was deleted may later name a
    // different buffer.
    EXPECT_EQ(NewBuffer(1), b);
}

TEST_F(BufferBuiltinTest, TypedWritesReadsPeeksAndPokes)
{
    // Starts at a single byte so that the writes below have to make the buffer grow.
    const double b = NewBuffer(1);
    // The three accepted writes take 2 bytes for the 16-bit number, 3 for "hi" with its terminator
    // and 8 for the double, 13 in all. The refused writes, among them the unknown type 99, do not
    // move the position, and the reported size is exactly 13. The reads must follow in the order
    // of the writes after the seek to the start. Reading past the end gives -3, whereas a peek or
    // poke outside the buffer gives 0. A text has no fixed size, so its sizeof is 0, and resizing
    // to -1 leaves the size at 2.
    RunSteps({
        {"buffer_write", {Num(b), Num(BUFFER_U8), Str("1")}, "r:-1", "Wrong cvl type for buffer type"},
        {"buffer_write", {Num(b), Num(BUFFER_TEXT), Num(1)}, "r:-1", "Wrong cvl type for buffer type"},
        {"buffer_write", {Num(b), Num(BUFFER_S16), Num(-2)}, "r:0"},
        {"buffer_write", {Num(b), Num(BUFFER_TEXT), Str("hi")}, "r:0"},
        {"buffer_write", {Num(b), Num(BUFFER_F64), Num(2.5)}, "r:0"},
        {"buffer_write", {Num(b), Num(99), Num(1)}, "r:-1"},
        {"buffer_tell", {Num(b)}, "r:13"},
        {"buffer_get_size", {Num(b)}, "r:13"},
        {"buffer_seek", {Num(b), Num(0), Num(0)}, "r:0"},
        {"buffer_read", {Num(b), Num(BUFFER_S16)}, "r:-2"},
        {"buffer_read", {Num(b), Num(BUFFER_TEXT)}, "s:hi"},
        {"buffer_read", {Num(b), Num(BUFFER_F64)}, "r:2.5"},
        {"buffer_read", {Num(b), Num(BUFFER_U8)}, "r:-3"},  // past the end
        {"buffer_poke", {Num(b), Num(1), Num(BUFFER_U8), Num(7)}, "r:0"},
        {"buffer_peek", {Num(b), Num(1), Num(BUFFER_U8)}, "r:7"},
        {"buffer_peek", {Num(b), Num(100), Num(BUFFER_U8)}, "r:0"},
        {"buffer_poke", {Num(b), Num(-5), Num(BUFFER_U8), Num(7)}, "r:0"},
        {"buffer_sizeof", {Num(BUFFER_TEXT)}, "r:0"},
        {"buffer_sizeof", {Num(BUFFER_U64)}, "r:8"},
        {"buffer_sizeof", {Num(BUFFER_F32)}, "r:4"},
        {"buffer_resize", {Num(b), Num(2)}, "r:0"},
        {"buffer_get_size", {Num(b)}, "r:2"},
        {"buffer_resize", {Num(b), Num(-1)}, "r:0"},
        {"buffer_get_size", {Num(b)}, "r:2"},
    });
    // The answer has to be of the pointer kind, not a real, and must equal the data pointer the
    // buffer holds now, after it has grown and been resized.
    CValueHolder address(Call("buffer_get_address", {Num(b)}));
    EXPECT_EQ(address->Kind(), static_cast<uint32_t>(VALUE_PTR));
    EXPECT_EQ(address->ptr, Buffer_Get(static_cast<int32_t>(b))->data);
}

TEST_F(BufferBuiltinTest, CopyFillAndDigests)
{
    const double a = NewBuffer(3, BUFFER_FIXED);
    const double b = NewBuffer(4, BUFFER_FIXED);
    // Stores the bytes 97, 98 and 99, the text "abc", whose MD5 and SHA-1 digests are well-known
    // test values.
    for (int k = 0; k < 3; ++k)
        Result("buffer_poke", {Num(a), Num(k), Num(BUFFER_U8), Num('a' + k)});
    // A length of -1 takes the bytes up to the end, so it digests the same three bytes. Byte 1 of
    // a is still 98 after the refused copy onto itself; a copy would have left 97 there. Copying
    // 98 and 99 to offset 2 of b puts 99 at byte 3, and the fill then covers only bytes 0 and 1,
    // which is why byte 2 still reads 98.
    RunSteps({
        {"buffer_md5", {Num(a), Num(0), Num(3)}, "s:900150983cd24fb0d6963f7d28e17f72"},
        {"buffer_sha1", {Num(a), Num(0), Num(-1)}, "s:a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"buffer_base64_encode", {Num(a), Num(0), Num(3)}, "s:YWJj"},
        {"buffer_copy",
         {Num(a), Num(0), Num(3), Num(a), Num(1)},
         "r:0",
         "Source and Destination buffers can't be the same"},
        {"buffer_peek", {Num(a), Num(1), Num(BUFFER_U8)}, "r:98"},
        {"buffer_copy", {Num(a), Num(0), Num(3), Num(1000000), Num(0)}, "r:0", "Illegal Source Buffer Index"},
        {"buffer_copy", {Num(1000000), Num(0), Num(3), Num(b), Num(0)}, "r:0", "Illegal Source Buffer Index"},
        {"buffer_copy", {Num(a), Num(1), Num(2), Num(b), Num(2)}, "r:0"},
        {"buffer_peek", {Num(b), Num(3), Num(BUFFER_U8)}, "r:99"},
        {"buffer_fill", {Num(b), Num(0), Num(BUFFER_U8), Num(9), Num(2)}, "r:0"},
        {"buffer_peek", {Num(b), Num(1), Num(BUFFER_U8)}, "r:9"},
        {"buffer_peek", {Num(b), Num(2), Num(BUFFER_U8)}, "r:98"},
        {"buffer_fill", {Num(b), Num(0), Num(BUFFER_U8), Str("9"), Num(2)}, "r:0", "Illegal argument type"},
    });
    // Resizing a buffer to the size it already has is accepted without a message.
    const double empty = NewBuffer(1, BUFFER_GROW);
    Result("buffer_resize", {Num(empty), Num(1)});
    EXPECT_EQ(TakeError(), "");
}

TEST_F(BufferBuiltinTest, Base64TextsMakeAndFillBuffers)
{
    const double decoded = Real("buffer_base64_decode", {Str("YWJj")});
    ASSERT_GE(decoded, 0);
    // "YWJj" is base64 for "abc", so there are 3 bytes and the last is 99. "eA==" is the single
    // byte 120, placed at offset 1 of the existing buffer.
    RunSteps({
        {"buffer_get_size", {Num(decoded)}, "r:3"},
        {"buffer_peek", {Num(decoded), Num(2), Num(BUFFER_U8)}, "r:99"},
        {"buffer_base64_decode_ext", {Num(decoded), Str("eA=="), Num(1)}, "r:0"},
        {"buffer_peek", {Num(decoded), Num(1), Num(BUFFER_U8)}, "r:120"},
        {"buffer_base64_decode", {Str("")}, "r:-1", "buffer_base64_decode: Cannot decode an empty base64 text"},
        // A text where a number belongs: the builtin says who complains.
        {"buffer_write", {Num(decoded), Str("u8"), Num(5)}, "r:-1", "buffer_write: Illegal argument type"},
    });
    // A base64 text longer than the bound on built texts is refused; the buffer stays usable.
    const double big = NewBuffer(static_cast<int>(VALUE_TEXT_LIMIT / 4 * 3 + 3), BUFFER_FIXED);
    // Base64 turns 3 bytes into 4 characters, so 50331648 bytes would give exactly 67108864
    // characters; the 3 extra bytes make it 67108868. The second step encodes three bytes of the
    // same buffer, and "AAAA" also shows that they are zero in a new buffer.
    RunSteps({
        {"buffer_base64_encode", {Num(big), Num(0), Num(-1)}, "r:-1",
         "buffer_base64_encode: the resulting string would be longer than 67108864 bytes"},
        {"buffer_base64_encode", {Num(big), Num(0), Num(3)}, "s:AAAA"},
    });
}

TEST_F(BufferBuiltinTest, FilesSaveAndLoadWholeBuffers)
{
    // Created before the first file is touched and kept for the whole test, so the saves and loads
    // below work in the test's own areas.
    CLoadSaveTestAreas areas;
    const double b = NewBuffer(4, BUFFER_FIXED);
    // Stores 1, 2, 3, 4, so a byte's value tells which offset it came from.
    for (int k = 0; k < 4; ++k)
        Result("buffer_poke", {Num(b), Num(k), Num(BUFFER_U8), Num(k + 1)});
    RunSteps({
        {"buffer_load", {Str("missing.bin")}, "r:-1", "Cannot load buffer file"},
        {"buffer_save", {Num(b), Str("all.bin")}, "r:0"},
        {"buffer_save_ext", {Num(b), Str("part.bin"), Num(1), Num(2)}, "r:0"},
    });
    const double all = Real("buffer_load", {Str("all.bin")});
    const double part = Real("buffer_load", {Str("part.bin")});
    // The partial save took 2 bytes from offset 1, so part holds 2, 3. Loading the same file into
    // part at offset 1 puts its first byte over the 3, and byte 1 then reads 2.
    RunSteps({
        {"buffer_get_size", {Num(all)}, "r:4"},
        {"buffer_peek", {Num(all), Num(3), Num(BUFFER_U8)}, "r:4"},
        {"buffer_get_size", {Num(part)}, "r:2"},
        {"buffer_peek", {Num(part), Num(0), Num(BUFFER_U8)}, "r:2"},
        {"buffer_load_ext", {Num(part), Str("part.bin"), Num(1)}, "r:0"},
        {"buffer_peek", {Num(part), Num(1), Num(BUFFER_U8)}, "r:2"},
    });
    // A grow buffer of the file's length.
    EXPECT_EQ(Buffer_Get(static_cast<int32_t>(all))->kind, BUFFER_GROW);
}

TEST_F(BufferBuiltinTest, SurfaceTransfersAreNotImplemented)
{
    const double b = NewBuffer(4);
    // The buffer and the argument kinds are valid, so the calls get past the argument checks and
    // the answer comes from the transfer itself.
    RunSteps({
        {"buffer_get_surface",
         {Num(b), Num(0), Num(0), Num(0), Num(0)},
         "r:-1",
         "Error in buffer_get_surface(): Not yet implemented."},
        {"buffer_set_surface",
         {Num(b), Num(0), Num(0), Num(0), Num(0)},
         "r:-1",
         "Error in buffer_set_surface(): Not yet implemented."},
    });
}

}  // namespace
