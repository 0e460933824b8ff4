// The in-app purchase records: products filled from the game's maps and the store's JSON, purchases
// from the store's JSON, both written into maps for the game, and the two tables' lookups.
#include <gtest/gtest.h>

#include <string>

#include "Function/FunctionTestSupport.h"
#include "Function/Function_Data_Structures_Typed.h"
#include "Function/Function_FileJson.h"
#include "Function/Function_IAP.h"
#include "Function/Function_IAPMaps.h"
#include "Function/Function_IAPRecords.h"
#include "Support/Support_DSMapTable.h"

namespace {

// Checks the product and purchase records without a store: maps filled as a game would fill them,
// or JSON text parsed here, go through FromDsMap and FromJson, and the fields are compared
// directly or after ToDsMap has written them to a map. The last test covers the lookups and the
// reuse of slots in the two shared tables. Tables and maps outlive a test, so TearDown clears them
// before the base fixture's own teardown; the tests count on indices starting at 0.
class IapRecords : public FunctionTest {
protected:
    void TearDown() override
    {
        IAP_Shutdown();
        Ds_DestroyAll();
        FunctionTest::TearDown();
    }

    // A map entered in the pool (the game's own), freed at the end of the test.
    static CDS_Map* NewMap(int32_t* id = nullptr)
    {
        const int32_t made = Ds_MapCreate();
        if (id != nullptr)
            *id = made;
        return Ds_MapGet(made);
    }

    // The returned holder owns the parsed object. A temporary one lives to the end of the full
    // expression, so calling get() on it inside a call's arguments works.
    static JsonObjectPtr Json(const char* text) { return JsonObjectPtr(json_tokener_parse(text)); }

    // The map's entries as "key=value" in the order given, "key=<none>" for a missing one.
    static std::string Entries(const CDS_Map& map, std::initializer_list<const char*> keys)
    {
        std::string text;
        for (const char* key : keys) {
            const ScriptValue* value = IAP_MapValue(map, key);
            text += std::string(text.empty() ? "" : " ") + key + "=" +
                    (value == nullptr ? "<none>" : TextOf(value));
        }
        return text;
    }
};

TEST_F(IapRecords, ProductsFromTheGamesMaps)
{
    // AddKeyValue takes a real and a text: a null text makes a real entry, otherwise the text is
    // stored and the real is just a filler 0. A null type means that the product must end without
    // one.
    const struct {
        const char* name;
        void (*fill)(CDS_Map*);
        const char* price;
        const char* type;
    } cases[] = {
        {"real price", [](CDS_Map* m) { m->AddKeyValue("price", 0.99, nullptr); }, "0.99", nullptr},
        {"no price", [](CDS_Map*) {}, "0.00", nullptr},
        {"text price", [](CDS_Map* m) { m->AddKeyValue("price", 0, "$1"); }, "$1", nullptr},
        {"item type", [](CDS_Map* m) { m->AddKeyValue("itemType", 0, "consumable"); }, "0.00", "consumable"},
        {"type wins", [](CDS_Map* m) {
             m->AddKeyValue("itemType", 0, "consumable");
             m->AddKeyValue("type", 0, "durable");
         }, "0.00", "durable"},
        {"real type", [](CDS_Map* m) { m->AddKeyValue("type", 3, nullptr); }, "0.00", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        CDS_Map* map = NewMap();
        c.fill(map);
        IAPProduct product;
        product.FromDsMap(*map);
        // Price gets a text in each case: the real 0.99 becomes "0.99" and a missing price "0.00".
        // Type stays empty unless the map holds a text for it.
        EXPECT_EQ(product.price.value_or("<none>"), c.price);
        EXPECT_EQ(product.type.value_or("<none>"), c.type != nullptr ? c.type : "<none>");
    }

    // Texts of the wrong kind leave the fields as they were.
    CDS_Map* map = NewMap();
    map->AddKeyValue("id", 0, "gold");
    map->AddKeyValue("title", 0, "Gold");
    IAPProduct product;
    product.FromDsMap(*map);
    // The same product is read a second time, now from a map holding only reals, so surviving
    // texts must come from the first read.
    map->Clear();
    map->AddKeyValue("id", 5, nullptr);
    map->AddKeyValue("title", 6, nullptr);
    product.FromDsMap(*map);
    EXPECT_EQ(product.id, "gold");
    EXPECT_EQ(product.title, "Gold");
}

TEST_F(IapRecords, ProductsFromTheStoresJsonAndIntoTheGamesMap)
{
    IAPProduct product;
    // A preset price shows whether the JSON number 2 touches the field.
    product.price = "old";
    // Keys match in any letter case: PRODUCTID fills the id and Description the description. A
    // null type counts as absent.
    const JsonObjectPtr json = Json(R"({"PRODUCTID": "gold", "title": "Gold", "price": 2, "price_currency_code": "EUR",
                                        "Description": "Shiny", "type": null})");
    product.FromJson(json.get());
    product.FromJson(nullptr);  // nothing to read
    EXPECT_EQ(product.id, "gold");
    EXPECT_EQ(product.title, "Gold");
    EXPECT_EQ(product.description, "Shiny");
    EXPECT_EQ(product.price, "old");  // a number is no text
    EXPECT_FALSE(product.type.has_value());

    // Writing replaces the map's contents; absent texts are left out.
    CDS_Map* map = NewMap();
    map->AddKeyValue("stale", 1, nullptr);
    product.verified = true;
    product.ToDsMap(map);
    // The five are id, title, description, price and verified; the absent type adds no entry and
    // the stale one is gone.
    EXPECT_EQ(map->Size(), 5);
    EXPECT_EQ(Entries(*map, {"id", "title", "description", "price", "type", "verified", "stale"}),
              "id=gold title=Gold description=Shiny price=old type=<none> verified=1 stale=<none>");

    IAPProduct copy;
    // The source's flag is true, so copying it would show.
    copy.verified = false;
    copy.CopyFrom(product);
    EXPECT_EQ(copy.id, "gold");
    EXPECT_FALSE(copy.verified);  // the flag is not copied

    const struct {
        const char* type;
        int32_t code;
    } codes[] = {{"Consumable", 0}, {"SUBSCRIPTION", 2}, {"durable", 1}, {nullptr, 1}};
    // Case does not matter here either. A durable product and one without a type share code 1.
    for (const auto& c : codes) {
        IAPProduct typed;
        if (c.type != nullptr)
            typed.type = c.type;
        EXPECT_EQ(IAPProduct_TypeCode(typed), c.code) << (c.type != nullptr ? c.type : "null");
    }
}

TEST_F(IapRecords, PurchasesFromTheStoresJson)
{
    IAPPurchase fresh;
    // A new record starts at -2, which keeps it apart from 0, the state that counts as purchased.
    EXPECT_EQ(fresh.purchaseState, -2);
    // The result is the JSON's purchaseIndex, or -1 when it has none; the time 1900.7 is cut to
    // 1900.
    EXPECT_EQ(fresh.FromJson(Json(R"({"purchaseState": 0, "purchaseTime": 1900.7})").get()), -1);
    EXPECT_EQ(fresh.purchaseState, 0);
    EXPECT_EQ(fresh.purchaseTime, 1900);

    IAPPurchase purchase;
    const JsonObjectPtr json = Json(R"({"orderid": "o-1", "productId": "gold", "purchaseToken": 42, "receipt": {"a": 1},
                                        "developerPayload": null, "response": "7", "PurchaseIndex": 3,
                                        "purchaseTime": -2.9})");
    EXPECT_EQ(purchase.FromJson(json.get()), 3);
    EXPECT_EQ(purchase.orderId, "o-1");
    EXPECT_EQ(purchase.purchaseToken, "42");  // the member's text form
    // An object is kept as json-c's own text for it, whose spacing differs from the input.
    EXPECT_EQ(purchase.receipt.value_or(""), R"({ "a": 1 })");
    EXPECT_FALSE(purchase.developerPayload.has_value());
    EXPECT_EQ(purchase.response, 7);
    // Truncation goes towards zero, so -2.9 gives -2, not -3.
    EXPECT_EQ(purchase.purchaseTime, -2);
    EXPECT_EQ(purchase.FromJson(nullptr), -1);

    CDS_Map* map = NewMap();
    map->AddKeyValue("stale", 1, nullptr);
    purchase.ToDsMap(map);
    // An absent payload is written as an empty text, whereas a product's absent texts are left
    // out. Status is still -2 because the JSON had no purchaseState.
    EXPECT_EQ(Entries(*map, {"product", "order", "receipt", "payload", "token", "status", "time", "response", "stale"}),
              R"(product=gold order=o-1 receipt={ "a": 1 } payload= token=42 status=-2 time=-2 response=7 stale=<none>)");
}

TEST_F(IapRecords, TablesAndTheirLookups)
{
    for (const char* id : {"a", "b", "c"})
        IAP_ProductAt(IAP_AddProduct())->id = id;
    // Numbers are rounded to an index: 2.4 gives 2, while 2.6 gives 3, which is past the last of
    // three products. Texts must match an id exactly, case included.
    const struct {
        ScriptValue argument;
        int32_t index;
    } products[] = {{R(2.6), -1}, {R(2.4), 2},  {R(-1), -1}, {S("b"), 1},
                    {S("B"), -1}, {S(""), -1}, {OfKind(VALUE_UNDEFINED), -1}};
    for (const auto& c : products)
        EXPECT_EQ(IAP_FindProduct(&c.argument), c.index) << TextOf(&c.argument);
    // The array is const, so each element is copied to give Free something it can change.
    for (auto c : products)
        ScriptValue::Free(&c.argument);
    // A product without an id is found by its index only.
    IAP_AddProduct();
    CValueHolder three(R(2.6));
    CValueHolder empty(S(""));
    // The same 2.6 now succeeds, as the fourth product has index 3.
    EXPECT_EQ(IAP_FindProduct(three.get()), 3);
    // Neither an empty text nor a null id may match the product that has no id.
    EXPECT_EQ(IAP_FindProduct(empty.get()), -1);
    EXPECT_EQ(IAP_FindProductById(nullptr), -1);

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(IAP_NewPurchase(), i);
    IAP_PurchaseAt(0)->productId = "a";
    IAP_PurchaseAt(0)->purchaseState = 1;
    IAP_PurchaseAt(1)->productId = "a";
    IAP_PurchaseAt(1)->orderId = "o1";
    IAP_PurchaseAt(1)->purchaseState = 0;
    // Purchase 0 names the same product but has state 1, so the search passes over it.
    EXPECT_EQ(IAP_FindPurchasedProduct("a"), 1);  // the first one with state 0
    EXPECT_EQ(IAP_FindPurchasedProduct("A"), -1);
    CValueHolder order(S("o1"));
    EXPECT_EQ(IAP_FindPurchase(order.get()), 1);
    CValueHolder beyond(R(9.4));
    EXPECT_EQ(IAP_FindPurchase(beyond.get()), 9);  // unchecked: callers check
    // Null marks an index without a purchase, which is how a caller can check the lookup's 9.
    EXPECT_EQ(IAP_PurchaseAt(9), nullptr);

    // The invalidated slot is taken first.
    EXPECT_TRUE(IAP_FreePurchase(1));
    EXPECT_FALSE(IAP_FreePurchase(1));
    EXPECT_EQ(IAP_FindPurchase(order.get()), -1);
    EXPECT_EQ(IAP_NewPurchase(), 1);
    EXPECT_EQ(IAP_PurchaseAt(1)->purchaseState, -2);
    // With slot 1 taken again no slot is free, so the table grows to index 3.
    EXPECT_EQ(IAP_NewPurchase(), 3);
}

}  // namespace
