// json_decode, json_encode and zip_unzip called as builtins: the mapping of JSON onto maps and
// lists, the text the printer writes, owned nesting, and damaged or hostile input.
#include <gtest/gtest.h>

#include <zip.h>

#include <filesystem>
#include <string>

#include "Function/FileTestSupport.h"
#include "Function/Function_FileJson.h"
#include "Support/Support_DSList.h"
#include "Support/Support_DSMap.h"
#include "Support/Support_DSMapTable.h"

namespace {

using FileJsonTest = FileFamilyTest;

TEST_F(FileJsonTest, DecodedTextsComeBackAsTheirMaps)
{
    const std::string deep = std::string(40, '[') + std::string(40, ']');
    const struct {
        std::string text;  // the argument
        std::string encoded;
    } cases[] = {
        {"hello", "{ \"default\": \"hello\" }"},
        {"[1,2]", "{ \"default\": [ 1.000000, 2.000000 ] }"},
        {" [1, null] ", "{ \"default\": [ 1.000000, 0.000000 ] }"},
        {"{a:1", "{ \"default\": \"{a:1\" }"},
        {"", "{ \"default\": \"\" }"},
        {"   ", "{ \"default\": \"   \" }"},
        // A text is never read as JSON source: quotes in it make no members.
        {"a\", \"x\": \"1", "{ \"default\": \"a\\\", \\\"x\\\": \\\"1\" }"},
        {"[1, 2", "{ \"default\": \"[1, 2\" }"},
        {"{\"x\": null}", "{ }"},
        {"{\"big\": 5000000000}", "{ \"big\": 5000000000.000000 }"},
        {"{\"low\": -5000000000}", "{ \"low\": -5000000000.000000 }"},
        {"{\"huge\": 18446744073709551615}", "{ \"huge\": 18446744073709551616.000000 }"},
        {"{\"t\": true}", "{ \"t\": 1.000000 }"},
        {"{\"s\": \"a/b\\t\\u0001\"}", "{ \"s\": \"a\\/b\\t\\u0001\" }"},
        // Deeper than the parser takes: the text itself.
        {deep, "{ \"default\": \"" + deep + "\" }"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(DecodeEncoded(Str(c.text.c_str())), c.encoded) << c.text;
    }
    // A real is its text with two decimals.
    EXPECT_EQ(DecodeEncoded(Num(3.14159)), "{ \"default\": \"3.14\" }");
    // Any other kind is the empty text.
    EXPECT_EQ(DecodeEncoded(ScriptValue::Undefined()), "{ \"default\": \"\" }");
}

// Objects and arrays inside become maps and lists owned by their container, which take their ids
// before it; destroying the outer map destroys them all.
TEST_F(FileJsonTest, NestedContainersAreOwnedAndGoWithTheirMap)
{
    const int32_t map = static_cast<int32_t>(Real("json_decode", {Str("{\"a\": [1, {\"b\": null}], \"c\": true}")}));
    ASSERT_GE(map, 0);
    const CDS_Map* outer = Ds_MapGet(map);
    ASSERT_NE(outer, nullptr);
    ScriptValue key = Str("a");
    const CDS_MapEntry* a = outer->Find(&key);
    ScriptValue::Free(&key);
    ASSERT_NE(a, nullptr);
    ASSERT_EQ(a->value.kind, VALUE_REAL | VALUE_TAG_LIST);
    const int32_t listId = static_cast<int32_t>(a->value.real);
    const CDS_List* list = Ds_ListTable().Get(listId);
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Size(), 2);
    EXPECT_EQ(DescribeValue(list->Get(0)), "r:1");
    ASSERT_EQ(list->Get(1)->kind, VALUE_REAL | VALUE_TAG_MAP);
    const int32_t innerId = static_cast<int32_t>(list->Get(1)->real);
    ASSERT_NE(Ds_MapGet(innerId), nullptr);
    EXPECT_TRUE(Ds_MapGet(innerId)->Empty());
    EXPECT_LT(innerId, map);
    EXPECT_EQ(Result("ds_map_find_value", {Num(map), Str("c")}), "r:1");

    Call("ds_map_destroy", {Num(map)});
    EXPECT_EQ(Ds_MapGet(map), nullptr);
    EXPECT_EQ(Ds_MapGet(innerId), nullptr);
    EXPECT_EQ(Ds_ListTable().Get(listId), nullptr);
}

TEST_F(FileJsonTest, EncodingWritesTheClassicPrintersText)
{
    const int32_t map = static_cast<int32_t>(Real("ds_map_create"));
    EXPECT_EQ(Encode(map), "{ }");
    Call("ds_map_add", {Num(map), Num(2.9), Num(1)});
    EXPECT_EQ(Encode(map), "{ \"2\": 1.000000 }");
    Call("ds_map_clear", {Num(map)});
    Call("ds_map_add", {Num(map), Num(-0.5), Str("tab\there \"q\"")});
    EXPECT_EQ(Encode(map), "{ \"0\": \"tab\\there \\\"q\\\"\" }");

    // A list id without the mark is a number; with it the list is an array.
    const int32_t list = static_cast<int32_t>(Real("ds_list_create"));
    Call("ds_map_clear", {Num(map)});
    Call("ds_map_add", {Num(map), Str("l"), Num(list)});
    EXPECT_EQ(Encode(map), "{ \"l\": " + std::to_string(list) + ".000000 }");
    Call("ds_map_clear", {Num(map)});
    Call("ds_list_add", {Num(list), Num(0.0000001), Str("x")});
    Call("ds_map_add_list", {Num(map), Str("l"), Num(list)});
    EXPECT_EQ(Encode(map), "{ \"l\": [ 0.000000, \"x\" ] }");

    // Values of other kinds are null.
    Call("ds_map_clear", {Num(map)});
    ScriptValue undefined = ScriptValue::Undefined();
    Call("ds_map_add", {Num(map), Str("u"), undefined});
    EXPECT_EQ(Encode(map), "{ \"u\": null }");

    EXPECT_EQ(Encode(map + 1000), "");
    EXPECT_EQ(Encode(-1), "");
    Call("ds_map_destroy", {Num(map)});
}

// A chain of maps deeper than the encoder goes is cut with null rather than exhausting the stack.
TEST_F(FileJsonTest, DeeplyNestedMapsEncodeWithoutExhaustingTheStack)
{
    const int32_t top = static_cast<int32_t>(Real("ds_map_create"));
    int32_t at = top;
    for (int i = 0; i < 5000; ++i) {
        const int32_t next = static_cast<int32_t>(Real("ds_map_create"));
        Call("ds_map_add_map", {Num(at), Str("n"), Num(next)});
        at = next;
    }
    const std::string text = Encode(top);
    EXPECT_EQ(text.rfind("{ \"n\": { \"n\": ", 0), 0u);
    EXPECT_NE(text.find("\"n\": null"), std::string::npos);
    Call("ds_map_destroy", {Num(top)});
}

// The archive holds a safe entry, one leading out with "../" and one absolute: only the first is
// written, below the folder in the save folder.
TEST_F(FileJsonTest, UnzipWritesOnlyEntriesThatStayInTheFolder)
{
    const std::string archive = m_areas.Game() + "/pack.zip";
    int error = 0;
    zip_t* zip = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    ASSERT_NE(zip, nullptr);
    const std::string bytes[] = {"inside", "outside", "absolute"};
    const char* names[] = {"ok/in.txt", "../escaped.txt", "/tmp/absolute.txt"};
    for (int i = 0; i < 3; ++i)
        zip_file_add(zip, names[i], zip_source_buffer(zip, bytes[i].data(), bytes[i].size(), 0), ZIP_FL_ENC_UTF_8);
    ASSERT_EQ(zip_close(zip), 0);

    EXPECT_EQ(Result("zip_unzip", {Str("pack.zip"), Str("out")}), "r:3");
    EXPECT_EQ(CLoadSaveTestAreas::Get(m_areas.Save() + "/out/ok/in.txt"), "inside");
    EXPECT_FALSE(std::filesystem::exists(m_areas.Save() + "/escaped.txt"));
    EXPECT_FALSE(std::filesystem::exists(m_areas.DataHome() + "/escaped.txt"));
    EXPECT_EQ(Result("zip_unzip", {Str("missing.zip"), Str("out")}), "r:0");
    EXPECT_EQ(Result("zip_unzip", {Str("../pack.zip"), Str("out")}), "r:0");
}

TEST_F(FileJsonTest, UnzipWithARealArgumentReportsAndAnswersZero)
{
    RunSteps({
        {"zip_unzip", {Num(1), Str("out")}, "r:0", "Wrong type of arguments to zip_unzip()"},
        {"zip_unzip", {Str("pack.zip"), Num(2)}, "r:0", "Wrong type of arguments to zip_unzip()"},
    });
}

}  // namespace
