// Registration of the in-app purchase builtins, one table for both programs: the natively built
// game runs its own handlers for six of the names, at the same places.
#include "Code/Code_Compiled.h"
#include "Code/Code_Function.h"
#include "Function/Function_IAP.h"
#include "Function/Function_IAPBuiltins.h"
#include "Function/Function_IAPRecords.h"
#include "Function/Function_IAPStore.h"
#include "Function/Function_IapLegacy.h"

namespace {

struct IapBuiltin {
    const char* name;
    BuiltinHandler handler;
    BuiltinHandler compiledHandler;  // the natively built game's, when it has one
    int32_t argCount;
};

constexpr IapBuiltin kIapBuiltins[] = {
    {"iap_activate", F_IapActivate, F_IapActivateLegacy, 1},
    {"iap_status", F_IapStatus, nullptr, 0},
    {"iap_acquire", F_IapAcquire, nullptr, 2},
    {"iap_consume", F_IapConsume, nullptr, 1},
    {"iap_is_purchased", F_IapIsPurchased, nullptr, 1},
    {"iap_enumerate_products", F_IapEnumerateProducts, nullptr, 1},
    {"iap_restore_all", F_IapRestoreAll, nullptr, 0},
    {"iap_product_details", F_IapProductDetails, nullptr, 2},
    {"iap_purchase_details", F_IapPurchaseDetails, nullptr, 2},
    {"iap_store_status", F_IapStatus, F_IapStoreStatusLegacy, 0},
    {"iap_event_queue", F_IapEventQueue, nullptr, 0},
    {"iap_product_status", F_IapEventQueue, F_IapProductStatusLegacy, 1},
    {"iap_is_downloaded", F_IapEventQueue, F_IapIsDownloadedLegacy, 1},
    {"iap_product_files", F_IapEventQueue, F_IapIsDownloadedLegacy, 2},
    {"iap_files_purchased", F_IapEventQueue, F_IapFilesPurchasedLegacy, 0},
};

}  // namespace

void InitIAPFunctions()
{
    const bool compiled = Code_GetCompiledProgram() != nullptr;
    for (const IapBuiltin& builtin : kIapBuiltins) {
        const BuiltinHandler handler =
            compiled && builtin.compiledHandler != nullptr ? builtin.compiledHandler : builtin.handler;
        Code_Function_Add(builtin.name, handler, builtin.argCount);
    }
}

void IAP_Shutdown()
{
    IAP_PlatformClose();
    IAP_ResetStore();
    IAP_ClearTables();
}
