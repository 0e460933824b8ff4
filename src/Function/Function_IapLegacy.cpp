// The natively built game's store builtins. The data structures "iap_activate" makes live in the
// script pools; they are made once and made again only when a game end destroyed them.
#include "Function/Function_IapLegacy.h"

#include "Function/Function_Data_Structures_Typed.h"
#include "Function/Function_Data_Structures_Pools.h"

namespace {

constexpr int32_t kProductMaps = 128;

struct IapStore {
    int32_t firstMap = -1;
    int32_t list = -1;
    int32_t lastMap = -1;
};

IapStore s_store;

// The structures made earlier are still the store's (every data structure is destroyed at a
// game's end).
bool StoreAlive()
{
    return s_store.lastMap >= 0 && Ds_Exists(DS_KIND_MAP, s_store.firstMap) && Ds_Exists(DS_KIND_LIST, s_store.list) &&
           Ds_Exists(DS_KIND_MAP, s_store.lastMap);
}

void MakeStore()
{
    s_store.firstMap = Ds_MapCreate();
    s_store.list = Ds_ListCreate();
    for (int32_t i = 0; i < kProductMaps; ++i)
        Ds_MapCreate();
    s_store.lastMap = Ds_MapCreate();
}

}  // namespace

// iap_activate(products): the products are not read; the answer is the store's last map.
FUNCTION_BUILTIN(F_IapActivateLegacy)
{
    if (!StoreAlive())
        MakeStore();
    Function_SetReal(result, s_store.lastMap);
}

// The store's last map, -1 before activation.
FUNCTION_BUILTIN(F_IapFilesPurchasedLegacy)
{
    Function_SetReal(result, StoreAlive() ? s_store.lastMap : -1);
}

// "iap_is_downloaded" and "iap_product_files": nothing is ever downloaded.
FUNCTION_BUILTIN(F_IapIsDownloadedLegacy)
{
    Function_SetReal(result, 0);
}

FUNCTION_BUILTIN(F_IapStoreStatusLegacy)
{
    Function_SetText(result, "Not Available");
}

FUNCTION_BUILTIN(F_IapProductStatusLegacy)
{
    Function_SetText(result, "Unavailable");
}

void IapLegacy_Reset()
{
    s_store = IapStore{};
}
