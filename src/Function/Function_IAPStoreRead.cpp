// The store step's reading of product, purchase and consume events: the answers go into the
// product and purchase tables, and the event map gets the keys the game reads.
#include <strings.h>

#include <cstring>

#include "Base/Base_Console.h"
#include "Function/Function_IAPRecords.h"
#include "Function/Function_IAPStore.h"

namespace {

// A text key with the text, or the real 0 when there is none.
void AddTextOrZero(CDS_Map* event, const char* key, const IapText& text)
{
    event->AddKeyValue(key, 0, text.has_value() ? text->c_str() : nullptr);
}

// An absent text matches nothing, not even another absent text, so two purchases without a product
// id do not count as the same. Case is ignored: "Sword" matches "sword".
bool SameTextIgnoringCase(const IapText& a, const IapText& b)
{
    return a.has_value() && b.has_value() && strcasecmp(a->c_str(), b->c_str()) == 0;
}

}  // namespace

// The answer is parsed into a scratch record first, so the table is touched only once an id is
// known. Without an id the event gets product 0 and index -1.
void IAP_ReadProductsEvent(CDS_Map* event, json_object* json)
{
    IAPProduct scratch;
    scratch.FromJson(json);
    int32_t index = -1;
    if (scratch.id.has_value()) {
        index = IAP_FindProductById(scratch.id->c_str());
        if (index < 0)
            index = IAP_AddProduct();
        IAPProduct* product = IAP_ProductAt(index);
        product->CopyFrom(scratch);
        // Set after the copy, so the record ends up verified whatever the scratch record held.
        product->verified = true;
    }
    AddTextOrZero(event, "product", scratch.id);
    event->AddKeyValue("index", index, nullptr);
}

// Picks the slot in order of trust: the index that came with the answer, if it holds the same
// product; the slot with the same order id; a slot where the product is in state 0; a new slot. If
// slot 2 holds "gems" and the answer is for "sword" with an order found in slot 0, the chosen
// index is 0.
void IAP_ReadPurchaseEvent(CDS_Map* event, json_object* json)
{
    IAPPurchase scratch;
    const int32_t candidate = scratch.FromJson(json);
    int32_t chosen = candidate;
    // Without a product id no slot is written, and the event passes on the answer's own index
    // unchecked.
    if (scratch.productId.has_value()) {
        const IAPPurchase* atCandidate = IAP_PurchaseAt(candidate);
        if (atCandidate == nullptr || !SameTextIgnoringCase(atCandidate->productId, scratch.productId)) {
            chosen = scratch.orderId.has_value() ? IAP_FindPurchaseByOrder(scratch.orderId->c_str()) : -1;
            if (chosen < 0)
                chosen = IAP_FindPurchasedProduct(scratch.productId->c_str());
            if (chosen < 0)
                chosen = IAP_NewPurchase();
        }
        *IAP_PurchaseAt(chosen) = scratch;
    }
    event->AddKeyValue("index", chosen, nullptr);
    event->AddKeyValue("response", scratch.response, nullptr);
}

void IAP_ReadConsumeEvent(CDS_Map* event, json_object* json)
{
    IapText productId;
    IapText token;
    bool consumed = false;
    if (json_object_is_type(json, json_type_object)) {
        json_object_object_foreach(json, key, value)
        {
            // The value is read as text whatever its JSON type, so both true and "TRUE" mean
            // consumed, while 1 does not. A JSON null gives no text and clears what an earlier key
            // set.
            const char* text = json_object_get_string(value);
            if (strcasecmp(key, "productId") == 0)
                productId = text != nullptr ? IapText(text) : std::nullopt;
            else if (strcasecmp(key, "token") == 0)
                token = text != nullptr ? IapText(text) : std::nullopt;
            else if (strcasecmp(key, "consumed") == 0)
                consumed = text != nullptr && strcasecmp(text, "true") == 0;
        }
    }
    const bool invalidate = productId.has_value() && consumed;
    if (invalidate) {
        OutputConsole.Output("BILLING(R): Product %s has been consumed\n", productId->c_str());
        // Without a token this call frees nothing, yet the event still reports the product as
        // consumed.
        IAP_InvalidatePurchase(productId->c_str(), token.has_value() ? token->c_str() : nullptr);
    }
    AddTextOrZero(event, "product", productId);
    event->AddKeyValue("consumed", consumed ? 1 : 0, nullptr);
}

// Frees each purchase whose product id and token both match exactly, not just the first. The two
// texts must not belong to a purchase in the table, because the loop goes on comparing them after
// a free.
void IAP_InvalidatePurchase(const char* productId, const char* token)
{
    if (productId == nullptr || token == nullptr)
        return;
    for (int32_t i = 0; i < IAP_PurchaseCount(); ++i) {
        const IAPPurchase* purchase = IAP_PurchaseAt(i);
        if (purchase == nullptr || !purchase->productId.has_value() || !purchase->purchaseToken.has_value())
            continue;
        if (std::strcmp(purchase->productId->c_str(), productId) != 0 ||
            std::strcmp(purchase->purchaseToken->c_str(), token) != 0)
            continue;
        OutputConsole.Output("BILLING(R): Invalidating purchase %d\n", i);
        // Freeing empties the slot without shifting the others, so the index and the count stay
        // right for the rest of the loop.
        IAP_FreePurchase(i);
    }
}
