// Extension packages read from the data image, prepared into ids, looked up, called and run by
// the initialisation and finalisation passes.
#include "Extension/ExtensionChunkBuilder.h"
#include "Extension/ExtensionTestSupport.h"
#include "Run/Run_ExtensionPasses.h"

namespace {

// Id 3 is left unused as a gap, ext_gone has no routine in the library, and notes.txt is not a
// library. The kinds are 1 for string and 2 for real, so ext_hello takes and answers a string.
ChunkPackage Calculator(const char* folder = "extcalc")
{
    return {folder,
            "ExtCalc",
            {{"extcalc.dll",
              1,
              "",
              "",
              {{"ext_add", 1, {2, 2}}, {"ext_hello", 2, {1}, 1}, {"ext_count", 4, {}}, {"ext_gone", 5, {}}}},
             {"notes.txt", 4, "", "", {{"ext_note", 6, {2}}}}}};
}

// Calls id `id` with the arguments; the described result, or "false" when the call was refused.
std::string CallId(int32_t id, std::vector<ScriptValue> args = {})
{
    // Starts as real 0, so "r:0" means the id was accepted but no routine ran, while "false" means
    // the id itself was refused.
    ScriptValue result = ScriptValue::Real(0);
    // Native functions run without an instance, so both instance pointers can be null.
    const bool called = Extension_PackageCall(id, nullptr, nullptr, static_cast<int32_t>(args.size()), args.data(), &result);
    std::string text = called ? DescribeValue(&result) : "false";
    ScriptValue::Free(&result);
    for (ScriptValue& arg : args)
        ScriptValue::Free(&arg);
    return text;
}

// The reader gets the bounds of the whole image besides the payload, because the offsets in the
// chunk count from the start of the image.
bool Load(CExtensionChunkImage& image)
{
    return ReadExtensionChunk(image.Payload(), image.PayloadSize(), image.Image(), image.Size());
}

}  // namespace

TEST_F(ExtensionTest, APackageOfTheChunkCallsItsNativeFunctionsById)
{
    // The second package has no name and no files; it must still load and keep its place in the
    // list.
    CExtensionChunkImage image({Calculator(), {}});
    ASSERT_TRUE(Load(image));
    ASSERT_EQ(Extension_Packages().size(), 2u);
    EXPECT_EQ(Extension_Packages()[1]->files.size(), 0u);
    ASSERT_TRUE(Extension_Prepare());
    EXPECT_EQ(Extension_PackageFindFunction("ext_add"), 1);
    // Names are looked up with their exact case.
    EXPECT_EQ(Extension_PackageFindFunction("EXT_ADD"), -1);
    EXPECT_EQ(Extension_PackageArgCount(1), 2);
    // -100 marks an id that no function has, distinct from the -1 that stands for any number of
    // arguments.
    EXPECT_EQ(Extension_PackageArgCount(3), -100);
    EXPECT_STREQ(Extension_GetFunctionName(2), "ext_hello");
    EXPECT_EQ(Extension_GetKind(6), EXTENSION_KIND_OTHER);
    EXPECT_EQ(CallId(1, {Num(2), Num(3.5)}), "r:5.5");
    EXPECT_EQ(CallId(2, {Str("bar")}), "s:hello, bar");
    // A routine the library lacks, an id no function has, a function of an other file.
    EXPECT_EQ(Extension_GetDllIndex(5), -1);
    EXPECT_EQ(CallId(5), "r:0");
    EXPECT_EQ(CallId(3), "r:0");
    EXPECT_EQ(CallId(6, {Num(1)}), "r:0");
    // The highest id in the chunk is 6, so 7 is out of range and refused, whereas the gap at 3 is
    // accepted and answers 0.
    EXPECT_EQ(CallId(7), "false");
    EXPECT_EQ(CallId(-1), "false");
    // Freeing the library silences the package's functions too.
    FreeDllByName("extcalc.dll");
    EXPECT_EQ(CallId(1, {Num(2), Num(3.5)}), "r:0");
}

TEST_F(ExtensionTest, PreparationDropsZukaWorksAndTheEarlierPackageWins)
{
    ChunkPackage second = Calculator("second");
    // The three packages define the same names. Giving ext_add the id 9 in the second one alone
    // shows which package the lookup picked, as the first and the third would answer 1.
    second.files[0].functions[0].id = 9;
    CExtensionChunkImage image({Calculator("ZukaWorks"), second, Calculator("third")});
    Load(image);
    ASSERT_TRUE(Extension_Prepare());
    // The dropped package leaves a null entry, so the others keep their positions; code that walks
    // the list has to expect null.
    EXPECT_EQ(Extension_Packages()[0], nullptr);
    EXPECT_EQ(Extension_PackageFindFunction("ext_add"), 9);
    // The library is found although no folder named "second" exists, so the folder of a package is
    // not part of the library's path.
    EXPECT_EQ(CallId(9, {Num(1), Num(2)}), "r:3");

    // No package at all: one id, which calls nothing.
    Extension_Reset();
    // This image is just the 8 header bytes and a count of 0.
    CExtensionChunkImage none({});
    Load(none);
    ASSERT_TRUE(Extension_Prepare());
    EXPECT_EQ(CallId(0), "r:0");
    EXPECT_EQ(CallId(1), "false");
    EXPECT_EQ(Extension_PackageFindFunction("ext_add"), -1);
}

TEST_F(ExtensionTest, ADamagedChunkLoadsNoPackage)
{
    // An undamaged image, used to find the offsets. The builder gives the same layout for the same
    // packages, so they fit the fresh image of each case too.
    CExtensionChunkImage sound({Calculator()});
    const size_t payload = sound.Payload() - sound.Image();
    // Follows the first offset at each level: the package slot after the count, the file slot at
    // +16 of the package, the function slot at +20 of the file.
    const size_t package = sound.WordAt(payload + 4);
    const size_t file = sound.WordAt(package + 16);
    const size_t function = sound.WordAt(file + 20);
    // The count 0x40000000 times 4 bytes is 2^32, which is 0 in 32 bits, so a size check done in
    // 32 bits would let it pass. A function at Size() - 2 starts inside the image but its first
    // word already runs past the end.
    const struct {
        const char* what;
        size_t offset;
        uint32_t value;
    } cases[] = {
        {"package past the image", payload + 4, 0xFFFFFF00u},
        {"package count", payload, 0x40000000u},
        {"file past the image", package + 16, static_cast<uint32_t>(sound.Size())},
        {"function count", file + 16, 0x40000000u},
        {"function past the image", file + 20, static_cast<uint32_t>(sound.Size() - 2)},
        {"name past the image", function, static_cast<uint32_t>(sound.Size() + 5)},
        {"id -1", function + 4, 0xFFFFFFFFu},
        {"id 2^31", function + 4, 0x80000000u},
        {"id above the cap", function + 4, 65536},
        {"argument count", function + 20, 0x7FFFFFF0u},
    };
    for (const auto& c : cases) {
        CExtensionChunkImage image({Calculator()});
        image.Patch(c.offset, c.value);
        // Starts as true, so that the false expected below has to come from Load.
        bool read = true;
        const std::string console = ConsoleOf([&image, &read] { read = Load(image); });
        EXPECT_FALSE(read) << c.what;
        EXPECT_TRUE(Extension_Packages().empty()) << c.what;
        EXPECT_NE(console.find("Extension chunk damaged"), std::string::npos) << c.what;
        // A refused chunk leaves no packages, and preparing that empty state still succeeds.
        ASSERT_TRUE(Extension_Prepare());
        EXPECT_EQ(Extension_PackageFindFunction("ext_add"), -1) << c.what;
    }
    // A chunk that does not lie in the image.
    EXPECT_FALSE(ReadExtensionChunk(sound.Image() + sound.Size() - 2, 8, sound.Image(), sound.Size()));
    EXPECT_TRUE(Extension_Packages().empty());
}

// A string argument's kind changed from 1 made the call pass a number where the routine reads a
// text: only string (1) and real (2) are kinds, for arguments and results alike, and the line
// names the function and the argument.
TEST_F(ExtensionTest, AnArgumentOrResultKindOtherThanStringOrRealIsRefusedNamingTheFunction)
{
    CExtensionChunkImage sound({Calculator()});
    const size_t package = sound.WordAt(sound.Payload() - sound.Image() + 4);
    const size_t file = sound.WordAt(package + 16);
    // The second function slot of the file is ext_hello, the first is ext_add. In both entries the
    // result kind is at +12 and the argument kinds start at +24, so +28 is the second argument of
    // ext_add.
    const size_t hello = sound.WordAt(file + 24);
    const size_t add = sound.WordAt(file + 20);
    // The message prints the kind as an unsigned number, so 0xFFFFFFFF appears as 4294967295 and
    // not as -1, and it counts arguments from 1.
    const struct {
        size_t offset;
        uint32_t kind;
        const char* line;
    } cases[] = {
        {hello + 24, 0x11, "function 'ext_hello': argument 1 kind 17 is not string (1) or real (2)"},
        {hello + 24, 0x7FFFFFF0u, "function 'ext_hello': argument 1 kind 2147483632 is not"},
        {hello + 24, 0xFFFFFFFFu, "function 'ext_hello': argument 1 kind 4294967295 is not"},
        {hello + 24, 0, "function 'ext_hello': argument 1 kind 0 is not"},
        {add + 28, 3, "function 'ext_add': argument 2 kind 3 is not"},
        {hello + 12, 0x11, "function 'ext_hello': result kind 17 is not string (1) or real (2)"},
        {add + 12, 0, "function 'ext_add': result kind 0 is not"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        CExtensionChunkImage image({Calculator()});
        image.Patch(c.offset, c.kind);
        bool read = true;
        const std::string console = ConsoleOf([&image, &read] { read = Load(image); });
        EXPECT_FALSE(read);
        EXPECT_TRUE(Extension_Packages().empty());
        EXPECT_NE(console.find(c.line), std::string::npos) << console;
    }
    // Both kinds the image holds as built load.
    CExtensionChunkImage whole({Calculator()});
    // Also confirms that the offsets patched above really point at the kinds of ext_hello, which
    // are both string.
    EXPECT_EQ(whole.WordAt(hello + 24), 1u);
    EXPECT_EQ(whole.WordAt(hello + 12), 1u);
    EXPECT_TRUE(Load(whole));
    EXPECT_EQ(Extension_Packages().size(), 1u);
}

TEST_F(ExtensionTest, ThePassesRunPackageFunctionsAndStopAtAMissingName)
{
    // The init function belongs to the first file and the final function to the second, so each
    // pass has exactly one name to look up.
    ChunkPackage package = Calculator();
    package.files[0].init = "ext_count";
    package.files[1].final = "ext_nowhere";
    CExtensionChunkImage image({package});
    Load(image);
    // Preparation succeeds although ext_nowhere does not exist; the name is only looked up when
    // its pass runs.
    ASSERT_TRUE(Extension_Prepare());
    EXPECT_TRUE(Run_ExtensionInitPass());
    EXPECT_EQ(TakeError(), "");
    // The initialisation function ran once: the library's counter is at 1.
    EXPECT_EQ(CallId(4), "r:2");
    EXPECT_FALSE(Run_ExtensionFinalPass());
    EXPECT_NE(TakeError().find("Could not locate finalization function ext_nowhere"), std::string::npos);

    package.files[0].init = "ext_missing_init";
    // The image copied the earlier names when it was built, so the changed package needs a new
    // image, a new load and a new preparation.
    CExtensionChunkImage missing({package});
    Load(missing);
    ASSERT_TRUE(Extension_Prepare());
    EXPECT_FALSE(Run_ExtensionInitPass());
    EXPECT_NE(TakeError().find("Could not locate initialization function ext_missing_init"), std::string::npos);
}
