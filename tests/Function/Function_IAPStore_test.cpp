// The in-app purchase family in process: the store state machine with an absent store, a store
// that the tests script through the socket CX_STORE_SOCKET names (its lines answered on the store's
// reader thread, delivered by the dispatch), the store's line protocol and the builtins' errors.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "Function/FunctionTestSupport.h"
#include "Function/Function_Data_Structures_Typed.h"
#include "Function/Function_IAP.h"
#include "Function/Function_IAPBuiltins.h"
#include "Function/Function_IAPMaps.h"
#include "Function/Function_IAPRecords.h"
#include "Function/Function_IAPStore.h"
#include "Function/IapStoreStandIn.h"
#include "Function/ScopedEnvTestSupport.h"
#include "Support/Support_DSList.h"
#include "Support/Support_DSListTable.h"
#include "Support/Support_DSMapTable.h"

namespace {

// Drives the purchase builtins through the store's states and checks the status, the console lines
// and the requests a store receives. The status is -2 before activation, 0 while activation waits
// for its answer, 1 when ready, 2 during a request, 3 during a restore and -1 when the store is
// unavailable. Answers change it only when a dispatch delivers them, so tests with a scripted
// store dispatch in a loop until the wanted state appears. The socket variable must be set before
// activation, which is what connects.
class IapStore : public FunctionTest {
protected:
    void TearDown() override
    {
        IAP_Shutdown();
        Ds_DestroyAll();
        FunctionTest::TearDown();
    }

    // Calls a builtin's handler directly and expects a real answer; the holder keeps the result
    // until its number has been read.
    static double Call(BuiltinHandler handler, std::vector<ScriptValue> args = {})
    {
        CValueHolder result(CallHandlerDirect(handler, std::move(args)));
        EXPECT_EQ(result->Kind(), VALUE_REAL);
        return result->real;
    }

    // What the block wrote on the output console.
    static std::string Output(const std::function<void()>& block)
    {
        // GoogleTest allows one stdout capture at a time, so a block must not call Output or
        // DispatchUntil itself.
        testing::internal::CaptureStdout();
        block();
        return testing::internal::GetCapturedStdout();
    }

    // A list of product maps with these ids.
    static int32_t Products(std::initializer_list<const char*> ids)
    {
        const int32_t list = Ds_ListCreate();
        for (const char* id : ids) {
            const int32_t map = Ds_MapCreate();
            Ds_MapAddString(map, "id", id);
            // The list holds just the map's number; the map stays in the pool until TearDown
            // destroys it.
            ScriptValue value = ScriptValue::Real(map);
            Ds_ListTable().Get(list)->Add(&value);
        }
        return list;
    }

    static std::vector<std::string> ProductIds()
    {
        // Reads the ids back through the builtin, in the order it lists them. Each call makes a
        // new list, which TearDown frees.
        const int32_t list = Ds_ListCreate();
        Call(F_IapEnumerateProducts, {R(list)});
        std::vector<std::string> ids;
        const CDS_List* products = Ds_ListTable().Get(list);
        for (int32_t i = 0; i < products->Size(); ++i)
            ids.push_back(TextOf(products->Get(i)));
        return ids;
    }

    // Dispatches the store's events until `done` holds (up to 20 s); what the dispatches printed.
    static std::string DispatchUntil(const std::function<bool()>& done)
    {
        return Output([&] {
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
            // Dispatching comes before the check, so at least one dispatch runs even if the
            // condition already holds, and events queued earlier are delivered.
            do {
                IAP_DispatchStoreEvents();
                // This leaves only the block, so Output still ends the capture and returns the
                // text.
                if (done())
                    return;
                // The pause gives the reader thread time to queue the next line.
                std::this_thread::sleep_for(std::chrono::milliseconds(2));
            } while (std::chrono::steady_clock::now() < deadline);
            ADD_FAILURE() << "the store did not answer in time";
        });
    }
    static std::string DispatchUntilState(int32_t state)
    {
        return DispatchUntil([&] { return IAP_State() == state; });
    }
};

// Without a store (no variable, or a socket nobody listens on) activation answers status -1 in the
// next dispatch, and every later request but activation is refused.
TEST_F(IapStore, AnAbsentStoreAnswersNotAvailable)
{
    const char* noListener = "/nonexistent/store.sock";
    // The cast gives both elements one type; a bare nullptr beside a const char* would not compile
    // in this list.
    for (const char* variable : {static_cast<const char*>(nullptr), noListener}) {
        SCOPED_TRACE(variable != nullptr ? variable : "unset");
        CScopedEnv store("CX_STORE_SOCKET", variable);
        EXPECT_EQ(Call(F_IapStatus), -2);
        EXPECT_EQ(Call(F_IapActivate, {R(Products({"gold", "sword"}))}), 0);
        // Activation registers the products at once, before any answer from the store.
        EXPECT_EQ(ProductIds(), (std::vector<std::string>{"gold", "sword"}));
        EXPECT_EQ(Call(F_IapStatus), 0);
        double deferred = -2;
        // A request made while activation is pending is put off, yet it already gets purchase
        // index 0.
        EXPECT_EQ(Output([&] { deferred = Call(F_IapAcquire, {S("gold"), S("p")}); }),
                  "BILLING: Request deferred, store isn't available right now\n");
        EXPECT_EQ(deferred, 0);

        // One event of type 0 with status -1; the deferred request stays unsent.
        std::vector<IapQueuedEvent> events = IAP_TakeQueuedEvents();
        // The queue is taken by hand to look at the event before it is delivered, then the event
        // is put back for the dispatch below.
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(IAP_MapReal(*events[0].map, "type", -9), 0);
        EXPECT_EQ(IAP_MapReal(*events[0].map, "status", -9), -1);
        IAP_QueueEvent(std::move(events[0].map));
        // No line about executing a deferred request appears, because the store did not become
        // ready.
        EXPECT_EQ(Output(IAP_DispatchStoreEvents), "");
        EXPECT_EQ(Call(F_IapStatus), -1);

        double refused = -2;
        EXPECT_EQ(Output([&] { refused = Call(F_IapAcquire, {S("gold"), R(3)}); }),
                  "BILLING: Request ignored; Store is not available\n");
        EXPECT_EQ(refused, 1);  // the purchase is reserved all the same
        double unknown = -2;
        // The product is checked before the store: an unknown one gives this error and -1 even
        // though the store is unavailable.
        EXPECT_EQ(Output([&] { unknown = Call(F_IapAcquire, {S("nope"), S("")}); }),
                  "BILLING(R): Error, product nope does not exist\n");
        EXPECT_EQ(unknown, -1);
        // The second pass expects status -2, empty tables and purchase index 0 again.
        IAP_Shutdown();
    }
}

// JSON text names products by its members' keys, unless a member carries its own "id"; the decoded
// map goes again.
TEST_F(IapStore, ActivationWithJsonTextNamesProductsByTheirKeys)
{
    CScopedEnv store("CX_STORE_SOCKET", nullptr);
    // The count includes ids of freed maps, for which the lookup gives null, so live maps are
    // counted one by one.
    const auto liveMaps = [] {
        int32_t live = 0;
        for (int32_t id = 0; id < Ds_MapCount(); ++id)
            live += Ds_MapGet(id) != nullptr ? 1 : 0;
        return live;
    };
    const int32_t before = liveMaps();
    // The first member is named by its key, the second by its own id "blade", and the third
    // becomes a product although its value is a number and not an object.
    Call(F_IapActivate, {S(R"({"gold": {"title": "Gold"}, "sword": {"id": "blade", "price": 1.5}, "plain": -1})")});
    EXPECT_EQ(liveMaps(), before);
    std::vector<std::string> ids = ProductIds();
    // Sorting keeps the check independent of the order in which the decoded map gives its members.
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<std::string>{"blade", "gold", "plain"}));
    const int32_t map = Ds_MapCreate();
    // The details are filled from the product table at once and the call answers 1, while the
    // request to the store waits. That is why verified is still 0 below.
    EXPECT_EQ(Output([&] { EXPECT_EQ(Call(F_IapProductDetails, {S("blade"), R(map)}), 1); }),
              "BILLING: Request deferred, store isn't available right now\n");
    EXPECT_STREQ(IAP_MapText(*Ds_MapGet(map), "price"), "1.50");
    EXPECT_EQ(IAP_MapReal(*Ds_MapGet(map), "verified", -1), 0);
    // Neither a missing argument nor one of another kind adds a product.
    Call(F_IapActivate);
    ScriptValue none = ScriptValue::Undefined();
    Call(F_IapActivate, {none});
    EXPECT_EQ(IAP_ProductCount(), 3);
}

TEST_F(IapStore, ArgumentErrorsLeaveTheStoreAlone)
{
    // With a product at index 0, R(0) could name it, but acquire and consume take texts only.
    IAP_ProductAt(IAP_AddProduct())->id = "gold";
    const int32_t map = Ds_MapCreate();
    const struct {
        BuiltinHandler handler;
        std::vector<ScriptValue> args;
        const char* error;
    } cases[] = {
        {F_IapAcquire, {S("gold")}, "Illegal argument count"},
        {F_IapAcquire, {R(0), S("p")}, "Illegal argument to iap_acquire() - product_id must be a string"},
        {F_IapConsume, {}, "Illegal argument count"},
        {F_IapConsume, {R(0)}, "Illegal argument to iap_consume() - product_id must be a string"},
        {F_IapIsPurchased, {S("gold"), S("gold")}, "Illegal argument count"},
        {F_IapEnumerateProducts, {R(99)}, "Data structure with index does not exist."},
        {F_IapProductDetails, {S("gold")}, "Illegal argument count"},
        {F_IapProductDetails, {R(0), R(98)}, "Data structure with index does not exist."},
        {F_IapPurchaseDetails, {R(0), R(map), R(0)}, "Illegal argument count"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        std::vector<ScriptValue> args;
        // Each call gets shared values, so the table's own remain to be freed after the loop.
        for (const ScriptValue& arg : c.args)
            args.push_back(Shared(arg));
        // The printed text is dropped; only the recorded error matters here.
        Output([&] { Call(c.handler, std::move(args)); });
        EXPECT_NE(TakeError().find(c.error), std::string::npos);
        // Argument errors do not end the game, unlike the deprecated names further down.
        EXPECT_FALSE(TakeFatal());
    }
    for (auto c : cases) {
        for (ScriptValue& arg : c.args)
            ScriptValue::Free(&arg);
    }
    // Details of a purchase that does not exist leave the map alone.
    IAP_MapRemove(Ds_MapGet(map), "none");
    EXPECT_EQ(Call(F_IapPurchaseDetails, {R(0), R(map)}), 0);
    EXPECT_EQ(Call(F_IapProductDetails, {S("silver"), R(map)}), 0);
    EXPECT_EQ(Ds_MapGet(map)->Size(), 0);
    // Still the state before activation: none of the calls above started the store.
    EXPECT_EQ(Call(F_IapStatus), -2);

    // The deprecated names are fatal errors.
    Call(F_IapEventQueue, {R(0)});
    // This error sets the quitting state, so the call comes last in the test.
    EXPECT_TRUE(Error_IsQuitting());
    EXPECT_NE(TakeError().find("IAP routine has been deprecated"), std::string::npos);
}

// Each store line becomes one event of its type, or one message line.
TEST_F(IapStore, StoreLinesBecomeEventsOrAreReportedMalformed)
{
    // The visible text has 21 characters and the NUL is the 22nd. The length must be given, or the
    // string would end before the NUL.
    const std::string nul("{\"type\":4,\"result\":1}\0", 22);
    const struct {
        std::string line;
        int32_t type;  // -1: a message
        const char* message;
    } cases[] = {
        {R"({"type":0,"status":0})", 0, nullptr},
        {R"({"type":0,"status":7})", 0, nullptr},
        {R"({"type":1,"json":{"productId":"gold"}})", 1, nullptr},
        {R"({"type":2,"json":"{\"productId\":\"gold\"}"})", 2, nullptr},
        {R"({"type":3,"json":{}})", 3, nullptr},
        {R"( {"type":4,"result":5} )", 4, nullptr},
        {"", -1, "BILLING: malformed store line "},
        {"not json", -1, "BILLING: malformed store line not json"},
        {"[1]", -1, "BILLING: malformed store line [1]"},
        {R"({"type":0})", -1, R"(BILLING: malformed store line {"type":0})"},
        {R"({"type":9})", -1, R"(BILLING: malformed store line {"type":9})"},
        {R"({"type":"0","status":0})", -1, R"(BILLING: malformed store line {"type":"0","status":0})"},
        {R"({"type":1,"json":5})", -1, R"(BILLING: malformed store line {"type":1,"json":5})"},
        {R"({"type":4,"result":1} x)", -1, R"(BILLING: malformed store line {"type":4,"result":1} x)"},
        {R"({"type":4,"result":1}{})", -1, R"(BILLING: malformed store line {"type":4,"result":1}{})"},
        {nul, -1, nullptr},
        {R"({"type":2,"json":"not json"})", -1, "BILLING: FATAL ERROR Purchase data malformed not json"},
        {R"({"type":1,"json":"[1]"})", -1, "BILLING: FATAL ERROR Product details data malformed [1]"},
        {R"({"type":3,"json":"{"})", -1, "BILLING: FATAL ERROR Consume data malformed {"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        // The line is handed over on the test's own thread, so no socket or waiting is involved.
        IAP_StoreHandleLine(c.line);
        std::vector<IapQueuedEvent> events = IAP_TakeQueuedEvents();
        ASSERT_EQ(events.size(), 1u);
        if (c.type < 0) {
            EXPECT_EQ(events[0].map, nullptr);
            // The case with the NUL has no expected text, since a C string could not hold it; only
            // the missing map is checked.
            if (c.message != nullptr) {
                EXPECT_EQ(events[0].message, c.message);
            }
            continue;
        }
        ASSERT_NE(events[0].map, nullptr);
        EXPECT_EQ(IAP_MapReal(*events[0].map, "type", -1), c.type);
        // Types 1 to 3 carry a JSON object, whether the line held it directly or as text; types 0
        // and 4 have only numbers, kept in the map.
        EXPECT_EQ(events[0].json != nullptr, c.type >= 1 && c.type <= 3);
    }

    // Requests go out as one plain JSON object; texts are escaped.
    EXPECT_EQ(IAP_StoreRequestLine(IAP_REQUEST_ACTIVATE, nullptr, nullptr, -1), R"({"type":0})");
    // The quote and the line break are escaped but the slash is not. A missing product is written
    // as null for consume and left out for activate and restore.
    EXPECT_EQ(IAP_StoreRequestLine(IAP_REQUEST_ACQUIRE, "gold", "a\"b\n/", 2),
              R"({"type":1,"product":"gold","payload":"a\"b\n/","purchaseIndex":2})");
    EXPECT_EQ(IAP_StoreRequestLine(IAP_REQUEST_CONSUME, nullptr, nullptr, -1), R"({"type":2,"product":null})");
    EXPECT_EQ(IAP_StoreRequestLine(IAP_REQUEST_PRODUCT_DETAILS, "x", nullptr, -1), R"({"type":3,"product":"x"})");
    EXPECT_EQ(IAP_StoreRequestLine(IAP_REQUEST_RESTORE, nullptr, nullptr, -1), R"({"type":4})");
}

// The whole way through a store the test scripts: activation, a purchase and a deferred one,
// consumption, a restore that drops the requests made meanwhile.
TEST_F(IapStore, AScriptedStoreAnswersThroughItsSocket)
{
    CIapStoreStandIn store;
    ASSERT_TRUE(store.Ok());
    CScopedEnv variable("CX_STORE_SOCKET", store.Path().c_str());
    // Answers are kept by request type and used in order, so the two acquire answers serve the
    // first and the second purchase.
    store.Answer(IAP_REQUEST_ACTIVATE, {R"({"type":0,"status":0})"});
    store.Answer(IAP_REQUEST_ACQUIRE, {R"({"type":2,"json":{"orderId":"o1","productId":"gold","purchaseToken":"t1",)"
                                       R"("purchaseState":0,"purchaseIndex":0,"response":0}})"});
    // This answer carries its JSON as text and spells the product in capitals; its purchaseIndex 1
    // ties it to the second purchase.
    store.Answer(IAP_REQUEST_ACQUIRE, {R"({"type":2,"json":"{\"productId\":\"SWORD\",\"purchaseState\":1,)"
                                       R"(\"purchaseIndex\":1,\"response\":7}"})"});
    store.Answer(IAP_REQUEST_CONSUME,
                 {R"({"type":3,"json":{"productId":"gold","token":"t1","consumed":true}})"});
    // The malformed line comes first to show that a restore goes on after it; the type 4 line ends
    // the restore.
    store.Answer(IAP_REQUEST_RESTORE, {"not json",
                                       R"({"type":2,"json":{"orderId":"o1","productId":"gold","purchaseState":0}})",
                                       R"({"type":4,"result":0})"});

    Call(F_IapActivate, {R(Products({"gold", "sword"}))});
    EXPECT_EQ(DispatchUntilState(1), "");
    EXPECT_EQ(Output([&] { Call(F_IapActivate, {R(-1)}); }),
              "BILLING: Activate request ignored; Store has already loaded\n");

    EXPECT_EQ(Call(F_IapAcquire, {S("gold"), S("p1")}), 0);
    // While the store is busy with one request, the next one is deferred, as the purchase of the
    // sword shows.
    EXPECT_EQ(Call(F_IapStatus), 2);
    double deferred = -2;
    EXPECT_EQ(Output([&] { deferred = Call(F_IapAcquire, {S("sword"), R(7)}); }),
              "BILLING: Request deferred, store isn't available right now\n");
    EXPECT_EQ(deferred, 1);
    // Response 7 comes only with the second answer, so this waits for the deferred purchase as
    // well as the first. Purchase 1 exists already, because deferring reserved it.
    EXPECT_EQ(DispatchUntil([&] { return IAP_State() == 1 && IAP_PurchaseAt(1)->response == 7; }),
              "BILLING: Executing deferred request=1\n");
    EXPECT_EQ(Call(F_IapIsPurchased, {S("gold")}), 1);
    EXPECT_EQ(Call(F_IapIsPurchased, {S("sword")}), 0);  // its state is 1
    const int32_t map = Ds_MapCreate();
    // The purchase is found by its order id here and by its index after the consumption.
    EXPECT_EQ(Call(F_IapPurchaseDetails, {S("o1"), R(map)}), 1);
    EXPECT_STREQ(IAP_MapText(*Ds_MapGet(map), "token"), "t1");
    EXPECT_EQ(IAP_MapReal(*Ds_MapGet(map), "status", -9), 0);

    Call(F_IapConsume, {S("gold")});
    EXPECT_EQ(DispatchUntilState(1),
              "BILLING(R): Product gold has been consumed\nBILLING(R): Invalidating purchase 0\n");
    EXPECT_EQ(Call(F_IapIsPurchased, {S("gold")}), 0);
    // Consumption invalidated purchase 0, so its index no longer leads to details.
    EXPECT_EQ(Call(F_IapPurchaseDetails, {R(0), R(map)}), 0);

    // Requests made while restoring are dropped without a word.
    Call(F_IapRestoreAll);
    EXPECT_EQ(Call(F_IapStatus), 3);
    // Silence alone would not prove the drop; the request list below does, as it holds a single
    // consume.
    EXPECT_EQ(Output([&] { Call(F_IapConsume, {S("gold")}); }), "");
    EXPECT_EQ(DispatchUntilState(1), "BILLING: malformed store line not json\n");
    // The restored purchase came without a purchaseIndex and still counts as purchased.
    EXPECT_EQ(Call(F_IapIsPurchased, {S("gold")}), 1);

    // The order matches the calls. The number 7 went out as the text "7", and the second
    // activation was not sent.
    EXPECT_EQ(store.Requests(), (std::vector<std::string>{
                                    R"({"type":0})",
                                    R"({"type":1,"product":"gold","payload":"p1","purchaseIndex":0})",
                                    R"({"type":1,"product":"sword","payload":"7","purchaseIndex":1})",
                                    R"({"type":2,"product":"gold"})",
                                    R"({"type":4})",
                                }));
    EXPECT_EQ(store.Connections(), 1);
}

// The store's end of the connection and an over-long line make the store unavailable; a line of
// the longest length is only malformed. Activating again connects again.
TEST_F(IapStore, TheStoreClosingOrAnOverLongLineMakesItUnavailable)
{
    // A line of exactly the limit is still read; one more character, added in the over-long case,
    // ends the connection.
    const std::string longest(kIapStoreLineLimit, 'x');
    // In the last case the store answers status 5, which makes it unavailable but keeps the
    // connection, so activating again needs no second one.
    const struct {
        const char* name;
        std::vector<std::string> answer;
        bool malformed;
        int connections;
    } cases[] = {
        {"closing", {R"({"type":0,"status":0})", CIapStoreStandIn::kClose}, false, 2},
        {"over-long", {R"({"type":0,"status":0})", longest + "y"}, false, 2},
        {"longest", {longest, R"({"type":0,"status":5})"}, true, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CIapStoreStandIn store;
        ASSERT_TRUE(store.Ok());
        CScopedEnv variable("CX_STORE_SOCKET", store.Path().c_str());
        store.Answer(IAP_REQUEST_ACTIVATE, c.answer);
        store.Answer(IAP_REQUEST_ACTIVATE, {R"({"type":0,"status":0})"});
        Call(F_IapActivate, {R(Products({"gold"}))});
        // In the first two cases the store reports itself ready before the connection ends; the
        // wait runs on past that state.
        const std::string printed = DispatchUntilState(-1);
        EXPECT_EQ(printed, c.malformed ? "BILLING: malformed store line " + longest + "\n" : "");
        EXPECT_EQ(Output([&] { Call(F_IapConsume, {S("gold")}); }),
                  "BILLING: Request ignored; Store is not available\n");
        // Activation is accepted again from the unavailable state, whereas a store that has loaded
        // ignores it. The -1 names no list, so the products stay as they are.
        Call(F_IapActivate, {R(-1)});
        DispatchUntilState(1);
        EXPECT_EQ(store.Connections(), c.connections);
        // The ignored consume does not reach the store, so only the two activations are listed.
        EXPECT_EQ(store.Requests(), (std::vector<std::string>{R"({"type":0})", R"({"type":0})"}));
        // The next pass has a new store and needs a fresh connection and empty tables.
        IAP_Shutdown();
    }
}

}  // namespace
