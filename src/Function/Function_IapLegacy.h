// The store builtins of the natively built game: no store is attached; activation makes the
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

// Registers the store builtins when a compiled program is installed (the runner has none).
void InitIapLegacyFunctions();
// The store family's registration, at its place within the service family; until a store exists
// it registers the natively built game's store builtins.
void InitIAPFunctions();
// Forgets the store's data structures (they are not destroyed: the data-structure pools own them).
void IapLegacy_Reset();
