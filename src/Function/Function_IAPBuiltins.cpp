// The in-app purchase builtins: activation with the game's products, requests to the store, and
// the product and purchase tables read into the game's maps and lists.
#include "Function/Function_IAPBuiltins.h"

#include <string>

#include "Base/Base_Console.h"
#include "Code/Code_Error.h"
#include "Function/Function_Data_Structures_Call.h"
#include "Function/Function_FileJson.h"
#include "Function/Function_IAPMaps.h"
#include "Function/Function_IAPRecords.h"
#include "Function/Function_IAPStore.h"
#include "Support/Support_DSList.h"
#include "Support/Support_DSListTable.h"
#include "Support/Support_DSMapTable.h"

namespace {

// A product map named by a value of 0 or more becomes a new product; negative values and values
// that are no number add none.
void AddProductsOfList(const CDS_List& list)
{
    // Walks the list in order, so products are added in the order the game listed them. Entries
    // that do not qualify are skipped without an error.
    for (int32_t i = 0; i < list.Size(); ++i) {
        const ScriptValue* value = list.Get(i);
        if (!Function_IsNumber(value))
            continue;
        // The number is the id of a map holding the product's fields, not the product itself.
        const int32_t map = Function_RoundInt32(Value_NumberAsReal(value));
        if (map < 0)
            continue;
        // The product is added before the map is looked up, so an id of 0 or more that names no
        // map still leaves a product without fields in the table.
        IAPProduct* product = IAP_ProductAt(IAP_AddProduct());
        if (const CDS_Map* source = Ds_MapGet(map))
            product->FromDsMap(*source);
    }
}

// Every member of a JSON object text becomes a product named by its key, filled from the member
// when it is an object.
void AddProductsOfJson(const ScriptValue* text)
{
    // The decoded text is a map known by its id, and this function has to destroy it. When the id
    // leads to no map there is nothing to walk or destroy, hence the early return.
    const int32_t decoded = Json_Decode(text);
    const CDS_Map* map = Ds_MapGet(decoded);
    if (map == nullptr)
        return;
    for (const ScriptValue* key = map->FindFirst(); key != nullptr; key = map->FindNext(key)) {
        IAPProduct* product = IAP_ProductAt(IAP_AddProduct());
        // The key's name is set before FromDsMap runs, so a member that is not an object still
        // gives a product that can be found by its id.
        if (const char* id = Function_TextOf(key))
            product->id = id;
        const CDS_MapEntry* entry = map->Find(key);
        // A nested object is held as the number of its own map. A member holding text, for
        // instance, gives -1, and its product keeps just the name.
        const int32_t source = entry != nullptr && Function_IsNumber(&entry->value)
                                   ? Function_RoundInt32(Value_NumberAsReal(&entry->value))
                                   : -1;
        if (source < 0)
            continue;
        if (const CDS_Map* fields = Ds_MapGet(source))
            product->FromDsMap(*fields);
    }
    // Must stay after the loop: the keys and entries used there belong to this map.
    DS_MapDestroy(decoded);
}

// The product named by a string argument of a request builtin; -1 after the error or the console
// line of its check.
int32_t RequestedProduct(const char* builtin, const ScriptValue* argument)
{
    // Two failures end in a negative result: a value that is no string raises an action error,
    // while an unknown product only writes a console line. The result does not tell them apart, so
    // F_IapAcquire tests for a string itself.
    const char* id = Function_TextOf(argument);
    if (id == nullptr) {
        Error_ShowAction((std::string("Illegal argument to ") + builtin + "() - product_id must be a string").c_str(),
                         false);
        return -1;
    }
    const int32_t index = IAP_FindProductById(id);
    if (index < 0)
        OutputConsole.Output("BILLING(R): Error, product %s does not exist\n", id);
    return index;
}

// Null for a missing product or one without an id. The pointer leads into the product's own
// string, so use it before that product is changed or removed.
const char* ProductIdOf(int32_t index)
{
    const IAPProduct* product = IAP_ProductAt(index);
    return product != nullptr && product->id.has_value() ? product->id->c_str() : nullptr;
}

}  // namespace

FUNCTION_BUILTIN(F_IapActivate)
{
    // Stays 0 on every path; the outcome of the activation is not known when this returns.
    Function_SetReal(result, 0);
    if (argc < 1)
        return;
    // A number names a list of product maps and a string is JSON text. Any other kind, or a number
    // that names no list, adds no products, but the activation is still requested.
    if (Function_IsNumber(&args[0])) {
        if (const CDS_List* list = Ds_ListTable().Get(Function_RoundInt32(Value_NumberAsReal(&args[0]))))
            AddProductsOfList(*list);
    } else if (args[0].Kind() == VALUE_STRING) {
        AddProductsOfJson(&args[0]);
    }
    // Submitted after the products are in the table, so the activation can find them. This is the
    // one request in these builtins that passes false as the second argument.
    IAP_SubmitRequest(IAP_MakeMap({{"type", IAP_REQUEST_ACTIVATE, nullptr}}), false);
}

FUNCTION_BUILTIN(F_IapStatus)
{
    Function_SetReal(result, IAP_State());
}

FUNCTION_BUILTIN(F_IapAcquire)
{
    if (!Function_CheckArguments(argc, args, 2, {}))
        return;
    // Kept because the two failures answer differently: a product_id that is no string leaves
    // `result` unwritten after the error, while an unknown product answers -1.
    const bool named = Function_TextOf(&args[0]) != nullptr;
    const int32_t product = RequestedProduct("iap_acquire", &args[0]);
    if (!named)
        return;
    Function_SetReal(result, -1);
    if (product < 0)
        return;
    // The purchase record is created before the request, so that its index can travel with it and
    // name the record the answer belongs to.
    const int32_t purchase = IAP_NewPurchase();
    const char* id = ProductIdOf(product);
    if (id != nullptr)
        IAP_PurchaseAt(purchase)->productId = id;
    // A string as it is, any other value by its text form.
    const std::string payload = ScriptValue::TextForm(&args[1]);
    // Each item is a key, a number and a text: number items pass a null text, and text items pass
    // 0 as the number. `payload` is a named local so that its characters stay valid during the
    // call.
    IAP_SubmitRequest(IAP_MakeMap({{"type", IAP_REQUEST_ACQUIRE, nullptr},
                                   {"product", 0, id},
                                   {"payload", 0, payload.c_str()},
                                   {"purchaseIndex", static_cast<double>(purchase), nullptr}}),
                      true);
    // The index of the purchase record, not a sign of success: the store's answer arrives later as
    // an event. The index can be given to iap_purchase_details.
    Function_SetReal(result, purchase);
}

FUNCTION_BUILTIN(F_IapConsume)
{
    if (!Function_CheckArguments(argc, args, 1, {}))
        return;
    // Answers 0 whether or not the request is made, so a script cannot tell an unknown product
    // from the result.
    Function_SetReal(result, 0);
    const int32_t product = RequestedProduct("iap_consume", &args[0]);
    if (product < 0)
        return;
    IAP_SubmitRequest(IAP_MakeMap({{"type", IAP_REQUEST_CONSUME, nullptr}, {"product", 0, ProductIdOf(product)}}),
                      true);
}

FUNCTION_BUILTIN(F_IapIsPurchased)
{
    if (!Function_CheckArguments(argc, args, 1, {}))
        return;
    // A value that is no string is not an error here; it just answers false.
    const char* id = Function_TextOf(&args[0]);
    Function_SetFlag(result, id != nullptr && IAP_FindPurchasedProduct(id) >= 0);
}

FUNCTION_BUILTIN(F_IapEnumerateProducts)
{
    CDsCall call(result, argc, args);
    CDS_List* list = call.Target(Ds_ListTable(), 1);
    if (list == nullptr)
        return;
    for (int32_t i = 0; i < IAP_ProductCount(); ++i) {
        // A product without an id adds an empty text instead of being skipped, so the entries
        // added stay in step with the product indexes.
        const char* id = ProductIdOf(i);
        ScriptValue value = ScriptValue::String(id != nullptr ? id : "");
        list->Add(&value);
        // The value made in this round is released before the next one, so the texts do not pile
        // up.
        ScriptValue::Free(&value);
    }
}

FUNCTION_BUILTIN(F_IapRestoreAll)
{
    Function_SetReal(result, 0);
    IAP_SubmitRequest(IAP_MakeMap({{"type", IAP_REQUEST_RESTORE, nullptr}}), true);
}

FUNCTION_BUILTIN(F_IapProductDetails)
{
    if (!Function_CheckArguments(argc, args, 2, {}))
        return;
    Function_SetReal(result, 0);
    // Takes the script value itself and not just its text, so which forms can name a product is
    // decided by the lookup.
    const int32_t index = IAP_FindProduct(&args[0]);
    const IAPProduct* product = IAP_ProductAt(index);
    if (product == nullptr)
        return;
    // An unverified product triggers a request for its details, but the call does not wait: the
    // map below is filled with what is known now. Asking again while the product is still
    // unverified submits another request.
    if (!product->verified)
        IAP_SubmitRequest(
            IAP_MakeMap({{"type", IAP_REQUEST_PRODUCT_DETAILS, nullptr}, {"product", 0, ProductIdOf(index)}}), true);
    CDsCall call(result, argc, args);
    // The result becomes 1 only when the map was found and filled.
    if (CDS_Map* map = call.Find(Ds_MapTable(), 1)) {
        product->ToDsMap(map);
        Function_SetReal(result, 1);
    }
}

FUNCTION_BUILTIN(F_IapPurchaseDetails)
{
    if (!Function_CheckArguments(argc, args, 2, {}))
        return;
    Function_SetReal(result, 0);
    // Only reads the purchase table: unlike F_IapProductDetails, it sends no request to the store.
    const IAPPurchase* purchase = IAP_PurchaseAt(IAP_FindPurchase(&args[0]));
    if (purchase == nullptr)
        return;
    CDsCall call(result, argc, args);
    if (CDS_Map* map = call.Find(Ds_MapTable(), 1)) {
        purchase->ToDsMap(map);
        Function_SetReal(result, 1);
    }
}

FUNCTION_BUILTIN(F_IapEventQueue)
{
    // Raises the error and does nothing else; no queue is read and no result is written.
    Error_Show("IAP routine has been deprecated", true);
}
