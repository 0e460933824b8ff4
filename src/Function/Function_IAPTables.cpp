// The product and purchase tables and their lookups.
#include <cstring>
#include <memory>
#include <vector>

#include "Function/Function_Args.h"
#include "Function/Function_IAPRecords.h"

namespace {

// Records are held by pointer, so a record's address survives the growth of the vector. Products
// are never removed one by one, so an index stays good until IAP_ClearTables.
std::vector<std::unique_ptr<IAPProduct>> s_products;
// An empty slot is a purchase that was invalidated.
std::vector<std::unique_ptr<IAPPurchase>> s_purchases;

// An absent field or a null text matches nothing; the comparison is case-sensitive.
bool TextIs(const IapText& field, const char* text)
{
    return field.has_value() && text != nullptr && std::strcmp(field->c_str(), text) == 0;
}

}  // namespace

int32_t IAP_ProductCount()
{
    return static_cast<int32_t>(s_products.size());
}

IAPProduct* IAP_ProductAt(int32_t index)
{
    return index >= 0 && index < IAP_ProductCount() ? s_products[static_cast<size_t>(index)].get() : nullptr;
}

// Appends a record with default values for the caller to fill in. With three products in the table
// the answer is 3.
int32_t IAP_AddProduct()
{
    s_products.push_back(std::make_unique<IAPProduct>());
    return IAP_ProductCount() - 1;
}

int32_t IAP_FindProductById(const char* id)
{
    for (int32_t i = 0; i < IAP_ProductCount(); ++i) {
        if (TextIs(s_products[static_cast<size_t>(i)]->id, id))
            return i;
    }
    return -1;
}

// A number is taken as an index, rounded and checked against the table; anything else is looked up
// as an id.
int32_t IAP_FindProduct(const ScriptValue* argument)
{
    if (Function_IsNumber(argument)) {
        const int32_t index = Function_RoundInt32(Value_NumberAsReal(argument));
        return IAP_ProductAt(index) != nullptr ? index : -1;
    }
    return IAP_FindProductById(Function_TextOf(argument));
}

// Emptied slots count too: after freeing one of three purchases this is still 3.
int32_t IAP_PurchaseCount()
{
    return static_cast<int32_t>(s_purchases.size());
}

// Null means either an index out of range or an emptied slot, so a caller walking the table must
// test each answer.
IAPPurchase* IAP_PurchaseAt(int32_t index)
{
    return index >= 0 && index < IAP_PurchaseCount() ? s_purchases[static_cast<size_t>(index)].get() : nullptr;
}

int32_t IAP_FindPurchaseByOrder(const char* orderId)
{
    for (int32_t i = 0; i < IAP_PurchaseCount(); ++i) {
        const IAPPurchase* purchase = s_purchases[static_cast<size_t>(i)].get();
        if (purchase != nullptr && TextIs(purchase->orderId, orderId))
            return i;
    }
    return -1;
}

// A number comes back rounded but not checked, unlike in IAP_FindProduct; the caller must test it
// with IAP_PurchaseAt.
int32_t IAP_FindPurchase(const ScriptValue* argument)
{
    if (Function_IsNumber(argument))
        return Function_RoundInt32(Value_NumberAsReal(argument));
    return IAP_FindPurchaseByOrder(Function_TextOf(argument));
}

// Finds the first purchase of the product in state 0; those in other states are passed over.
int32_t IAP_FindPurchasedProduct(const char* productId)
{
    for (int32_t i = 0; i < IAP_PurchaseCount(); ++i) {
        const IAPPurchase* purchase = s_purchases[static_cast<size_t>(i)].get();
        if (purchase != nullptr && purchase->purchaseState == 0 && TextIs(purchase->productId, productId))
            return i;
    }
    return -1;
}

// Reuses the first emptied slot before growing the table. With slots 0 to 2 and slot 1 empty, the
// first call answers 1 and the next 3.
int32_t IAP_NewPurchase()
{
    for (int32_t i = 0; i < IAP_PurchaseCount(); ++i) {
        if (s_purchases[static_cast<size_t>(i)] == nullptr) {
            s_purchases[static_cast<size_t>(i)] = std::make_unique<IAPPurchase>();
            return i;
        }
    }
    s_purchases.push_back(std::make_unique<IAPPurchase>());
    return IAP_PurchaseCount() - 1;
}

bool IAP_FreePurchase(int32_t index)
{
    if (IAP_PurchaseAt(index) == nullptr)
        return false;
    // The slot is emptied, not erased, so later purchases keep the indexes already given out.
    s_purchases[static_cast<size_t>(index)].reset();
    return true;
}

// Ends the life of every record: pointers and indexes obtained earlier must not be used
// afterwards.
void IAP_ClearTables()
{
    s_products.clear();
    s_purchases.clear();
}
