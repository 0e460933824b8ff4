// The in-app purchase records: the products the game offers and the purchases the store reported,
// filled from the store's JSON objects and the game's maps and written into maps for the game, and
// the two tables that hold them with their lookups. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include <json-c/json.h>

struct ScriptValue;
class CDS_Map;

// A text field that may be absent (null), as the store and the game leave it.
using IapText = std::optional<std::string>;

// One store product.
struct IAPProduct {
    IapText id;
    IapText title;
    IapText description;
    IapText price;
    IapText type;
    bool verified = false;

    // String members of a JSON object, keys ignoring case: "productId" sets the id, "title",
    // "price", "description" and "type" their fields. Other members and kinds are ignored.
    void FromJson(json_object* object);
    // A game's product map: "id", "title", "description" when strings; "price" a string, or a real
    // (a missing key reads as 0) printed "%.2f"; "type" a string, else "itemType" a string.
    void FromDsMap(const CDS_Map& map);
    // Replaces the map's contents: "id", "title", "description", "price", "type" (each only when
    // set) and "verified" (1 or 0).
    void ToDsMap(CDS_Map* map) const;
    // The five texts; the verified flag stays.
    void CopyFrom(const IAPProduct& other);
};

// 0 for a "consumable", 2 for a "subscription" (ignoring case), else 1.
int32_t IAPProduct_TypeCode(const IAPProduct& product);

// One purchase the store reported; state 0 is purchased.
struct IAPPurchase {
    IapText orderId;
    IapText productId;
    IapText receipt;
    IapText purchaseToken;
    IapText developerPayload;
    int32_t response = 0;
    int32_t purchaseTime = 0;
    int32_t purchaseState = -2;

    // Members of a JSON object, keys ignoring case: the five texts from the member's text form,
    // "purchaseState" and "response" from its integer value, "purchaseTime" from its real value cut
    // towards zero. Answers the integer value of "purchaseIndex", -1 without one.
    int32_t FromJson(json_object* object);
    // Replaces the map's contents: "product", "order", "receipt", "payload", "token" (texts, empty
    // when absent), then "status", "time" and "response".
    void ToDsMap(CDS_Map* map) const;
};

// The product table: appended to, indices stable for the run.
int32_t IAP_ProductCount();
IAPProduct* IAP_ProductAt(int32_t index);
// Appends a new empty product; its index.
int32_t IAP_AddProduct();
// A real argument rounded when it lies within the table, a string compared with each product's
// id (case-sensitive, first match); -1 otherwise.
int32_t IAP_FindProduct(const ScriptValue* argument);
// The first product whose id equals the text; -1 when none (or the text is null).
int32_t IAP_FindProductById(const char* id);

// The purchase table: a slot may be empty (an invalidated purchase).
int32_t IAP_PurchaseCount();
// The purchase of a slot; nullptr outside the table or for an empty slot.
IAPPurchase* IAP_PurchaseAt(int32_t index);
// A real argument rounded, unchecked (callers check); a string compared with each purchase's order
// id (case-sensitive), skipping empty slots and purchases without one; -1 otherwise.
int32_t IAP_FindPurchase(const ScriptValue* argument);
int32_t IAP_FindPurchaseByOrder(const char* orderId);
// The first purchase of that product (case-sensitive) whose state is 0; -1 when none.
int32_t IAP_FindPurchasedProduct(const char* productId);
// A new purchase in the first empty slot, else in a slot appended; its index.
int32_t IAP_NewPurchase();
// Empties a slot; false when it held no purchase.
bool IAP_FreePurchase(int32_t index);

// Empties both tables.
void IAP_ClearTables();
