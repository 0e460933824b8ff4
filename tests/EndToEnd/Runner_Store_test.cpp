// The in-app purchase builtins in a packed game run by the runner: against a store the test
// scripts on CX_STORE_SOCKET (activation, deferred requests, a purchase, product details, a
// consumption, a restore that drops a request, a malformed line and an over-long one that ends the
// connection), against a store that closes at once, and without a store. A never-called script of
// the fixture calls every store builtin with its registered count, so packing checks them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "Code/Code_Function.h"
#include "EndToEnd/RunnerProcessSupport.h"
#include "Function/Function_IAP.h"
#include "Function/IapStoreStandIn.h"
#include "Function/ScopedEnvTestSupport.h"
#include "TestPaths.h"

namespace {

// How the store is there for a run.
enum class StoreKind { None, Scripted, ClosingAtOnce };

// The messages of the run's start and of its end, the same in every run.
const std::vector<std::string> kStartLines = {
    "status before -2",
    "activating 0",
    "BILLING: Request deferred, store isn't available right now",
    "acquire 0",
    "BILLING: Request deferred, store isn't available right now",
    "details 1",
};
const std::vector<std::string> kEndLines = {
    "status event -1 state -1",
    "BILLING: Request ignored; Store is not available",
    "refused 1",
};

const std::vector<std::string> kScriptedLines = {
    "BILLING: Executing deferred request=1",
    "status event 0 state 2",
    "BILLING: Executing deferred request=3",
    "purchase event index 0 response 0 purchased 1",
    "purchase gold order o1 token t1 payload p1 status 0",
    "product event sword index 1",
    "sword Sword 1.99 verified 1",
    "BILLING(R): Product gold has been consumed",
    "BILLING(R): Invalidating purchase 0",
    "consume event gold consumed 1 purchased 0",
    "restoring 3",
    "BILLING: malformed store line not json",
    "result event 0 state 1",
};

class RunnerStoreTest : public RunnerRunGameTest {
protected:
    // Answers for the whole way through; the request for gold's details gets a line past the limit.
    static void Script(CIapStoreStandIn* store)
    {
        store->Answer(0, {R"({"type":0,"status":0})"});
        store->Answer(1, {R"({"type":2,"json":{"orderId":"o1","productId":"gold","purchaseToken":"t1",)"
                          R"("developerPayload":"p1","purchaseState":0,"purchaseIndex":0,"response":0}})"});
        store->Answer(3, {R"({"type":1,"json":"{\"productId\":\"sword\",\"title\":\"Sword\",\"price\":\"1.99\"}"})"});
        store->Answer(2, {R"({"type":3,"json":{"productId":"gold","token":"t1","consumed":"TRUE"}})"});
        store->Answer(4, {"not json", R"({"type":4,"result":0})"});
        store->Answer(3, {std::string(65537, 'x')});
    }
};

TEST_F(RunnerStoreTest, EveryStoreBuiltinIsCalledWithItsCount)
{
    const int32_t first = Code_Function_Count();
    InitIAPFunctions();
    std::vector<std::string> expected;
    for (int32_t i = first; i < Code_Function_Count(); ++i) {
        const BuiltinEntry* row = Code_Function_Get(i);
        std::string call = std::string(row->name) + "(";
        for (int32_t a = 0; a < row->argCount; ++a)
            call += a == 0 ? "0" : ", 0";
        expected.push_back(call + ");");
    }
    Code_Function_Truncate(first);
    EXPECT_EQ(expected.size(), 15u);

    const std::string fixture = std::string(TestPath_Fixtures()) + "/iap_store";
    std::vector<std::string> calls;
    for (const std::string& line : LinesOf(ReadWhole(fixture + "/scr_every_store_builtin.txt"))) {
        if (!line.empty() && line.rfind("//", 0) != 0)
            calls.push_back(line);
    }
    EXPECT_EQ(calls, expected);
    const std::string packing = std::string("'") + TestPath_Packgame() + "' '" + fixture + "' -o '" + m_dir +
                                "/calls.win' --warnings-as-errors";
    EXPECT_EQ(std::system(packing.c_str()), 0);
}

TEST_F(RunnerStoreTest, AGameTalksToTheStoreOrFindsItNotAvailable)
{
    const struct {
        const char* name;
        StoreKind store;
        std::vector<std::string> middle;
        std::vector<std::string> requests;
    } cases[] = {
        {"no store", StoreKind::None, {}, {}},
        {"a store closing at once", StoreKind::ClosingAtOnce, {}, {R"({"type":0})"}},
        {"a scripted store",
         StoreKind::Scripted,
         kScriptedLines,
         {R"({"type":0})", R"({"type":1,"product":"gold","payload":"p1","purchaseIndex":0})",
          R"({"type":3,"product":"sword"})", R"({"type":2,"product":"gold"})", R"({"type":4})",
          R"({"type":3,"product":"gold"})"}},
    };
    const std::string game = PackFixture("iap_store", "store.win");
    ASSERT_FALSE(game.empty());
    // The runner inherits the variable only when a case sets it.
    CScopedEnv unset("CX_STORE_SOCKET", nullptr);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CIapStoreStandIn store;
        ASSERT_TRUE(store.Ok());
        m_environment.clear();
        if (c.store != StoreKind::None)
            m_environment.emplace_back("CX_STORE_SOCKET", store.Path());
        if (c.store == StoreKind::Scripted)
            Script(&store);
        else
            store.Answer(0, {CIapStoreStandIn::kClose});

        std::filesystem::remove(m_dir + "/messages.txt");
        const std::string messages = RunForMessages(game, {});
        std::vector<std::string> expected = kStartLines;
        expected.insert(expected.end(), c.middle.begin(), c.middle.end());
        expected.insert(expected.end(), kEndLines.begin(), kEndLines.end());
        std::vector<std::string> seen;
        for (const std::string& line : LinesOf(messages)) {
            if (line.rfind("BILLING", 0) == 0 || line.find(' ') != std::string::npos)
                seen.push_back(line);
        }
        // Every line of the store's sequence, in order, and nothing between them.
        const auto start = std::find(seen.begin(), seen.end(), expected.front());
        ASSERT_NE(start, seen.end()) << messages;
        EXPECT_EQ(std::vector<std::string>(start, std::min(seen.end(), start + static_cast<ptrdiff_t>(expected.size()))),
                  expected)
            << messages;
        EXPECT_EQ(Count(messages, "status event"), c.store == StoreKind::Scripted ? 2u : 1u) << messages;
        EXPECT_EQ(store.Requests(), c.requests);
    }
}

}  // namespace
