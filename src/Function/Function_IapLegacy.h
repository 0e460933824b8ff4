// The natively built game's handlers of six store builtins (InitIAPFunctions registers them in
// their places when a compiled program is installed): no store is attached; activation makes the
// store's data structures once (a map, a list, 128 maps and one more map) and answers the last
// map, which "iap_files_purchased" names from then on.
#pragma once

#include <cstdint>

#include "Function/Function_Args.h"

FUNCTION_BUILTIN(F_IapActivateLegacy);
FUNCTION_BUILTIN(F_IapFilesPurchasedLegacy);
FUNCTION_BUILTIN(F_IapIsDownloadedLegacy);
FUNCTION_BUILTIN(F_IapStoreStatusLegacy);
FUNCTION_BUILTIN(F_IapProductStatusLegacy);

// Forgets the store's data structures (they are not destroyed: the data-structure pools own them).
void IapLegacy_Reset();
