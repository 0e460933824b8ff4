// The natively built game's store builtins: activation makes the store's data structures once,
// whatever the number of calls, and again after a game end destroyed them; the fixed answers; only
// the natively built game registers them.
#include <gtest/gtest.h>

#include <string>

#include "Code/Code_Compiled.h"
#include "Code/Code_Function.h"
#include "Function/Function_IAP.h"
#include "Function/Function_IapLegacy.h"
#include "Function/Function_Data_Structures_Pools.h"
#include "Support/Support_DSTables.h"
#include "Value/Code_Value.h"

namespace {

class IapLegacy : public testing::Test {
protected:
    void TearDown() override
    {
        Ds_DestroyAll();
        IapLegacy_Reset();
    }

    // Maps alive now (the table's count also holds the free slots earlier code left).
    static int32_t LiveMaps()
    {
        int32_t live = 0;
        for (int32_t id = 0; id < Ds_MapCount(); ++id)
            live += Ds_Exists(DS_KIND_MAP, id) ? 1 : 0;
        return live;
    }

    static double Real(BuiltinHandler handler, int32_t argc = 0)
    {
        ScriptValue args[2] = {ScriptValue::Real(0), ScriptValue::Real(0)};
        ScriptValue result = ScriptValue::Real(0);
        handler(&result, nullptr, nullptr, argc, args);
        EXPECT_EQ(result.Kind(), VALUE_REAL);
        return result.real;
    }
};

TEST_F(IapLegacy, ActivationMakesTheStoreOnce)
{
    EXPECT_EQ(Real(F_IapFilesPurchasedLegacy), -1);
    const int32_t mapsBefore = LiveMaps();
    const double last = Real(F_IapActivateLegacy, 1);
    EXPECT_EQ(LiveMaps(), mapsBefore + 130);  // a map, 128 maps and the last map
    EXPECT_TRUE(Ds_Exists(DS_KIND_MAP, static_cast<int32_t>(last)));
    EXPECT_EQ(Real(F_IapActivateLegacy, 1), last);
    EXPECT_EQ(LiveMaps(), mapsBefore + 130);  // nothing more on the second call
    EXPECT_EQ(Real(F_IapFilesPurchasedLegacy), last);

    // A game's end destroys every data structure: the next activation makes the store again.
    Ds_DestroyAll();
    EXPECT_EQ(Real(F_IapFilesPurchasedLegacy), -1);
    const double again = Real(F_IapActivateLegacy, 1);
    EXPECT_TRUE(Ds_Exists(DS_KIND_MAP, static_cast<int32_t>(again)));
    EXPECT_EQ(Real(F_IapFilesPurchasedLegacy), again);
}

TEST_F(IapLegacy, FixedAnswers)
{
    EXPECT_EQ(Real(F_IapIsDownloadedLegacy, 1), 0);
    EXPECT_EQ(Real(F_IapIsDownloadedLegacy, 2), 0);  // "iap_product_files"
    const struct {
        BuiltinHandler handler;
        const char* text;
    } texts[] = {{F_IapStoreStatusLegacy, "Not Available"}, {F_IapProductStatusLegacy, "Unavailable"}};
    for (const auto& c : texts) {
        ScriptValue arg = ScriptValue::Real(0);
        ScriptValue result = ScriptValue::Real(0);
        c.handler(&result, nullptr, nullptr, 1, &arg);
        ASSERT_EQ(result.Kind(), VALUE_STRING);
        EXPECT_STREQ(result.text, c.text);
        ScriptValue::Free(&result);
    }
}

// The store's registration gives six names these handlers only with a compiled program installed
// (veldora); the runner's have the store's own handlers.
TEST_F(IapLegacy, OnlyTheNativelyBuiltGameRegistersThem)
{
    const struct {
        const char* name;
        BuiltinHandler legacy;
    } names[] = {{"iap_activate", F_IapActivateLegacy},         {"iap_store_status", F_IapStoreStatusLegacy},
                 {"iap_product_status", F_IapProductStatusLegacy}, {"iap_is_downloaded", F_IapIsDownloadedLegacy},
                 {"iap_product_files", F_IapIsDownloadedLegacy},   {"iap_files_purchased", F_IapFilesPurchasedLegacy}};
    CompiledProgram program{};
    for (const bool compiled : {false, true}) {
        SCOPED_TRACE(compiled ? "compiled" : "runner");
        const int32_t first = Code_Function_Count();
        Code_SetCompiledProgram(compiled ? &program : nullptr);
        InitIAPFunctions();
        Code_SetCompiledProgram(nullptr);
        EXPECT_EQ(Code_Function_Count() - first, 15);
        for (const auto& c : names) {
            int32_t id = -1;
            for (int32_t i = first; i < Code_Function_Count(); ++i) {
                if (std::string(Code_Function_Get(i)->name) == c.name)
                    id = i;
            }
            ASSERT_GE(id, first) << c.name;
            EXPECT_EQ(Code_Function_Get(id)->handler == c.legacy, compiled) << c.name;
        }
        Code_Function_Truncate(first);
    }
}

}  // namespace
