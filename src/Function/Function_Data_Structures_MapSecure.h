// ds_map_secure_save and ds_map_secure_load: a map stored in the save folder as the device tag
// followed by the Base64 of its JSON text (with its terminating zero), loadable only on the
// machine that wrote it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "Function/Function_Args.h"

// The whole file for the map of that id; false when the id names no map (nothing to write).
bool Ds_SecureMapFile(int32_t mapId, std::string* out);
// A new map from the bytes of a secure map file; -1 when the file is shorter than a tag and one
// character, the tag is not this machine's, or the body is not Base64 of a JSON object.
int32_t Ds_SecureMapLoad(const char* bytes, size_t size);

FUNCTION_BUILTIN(F_DsMapSecureSave);
FUNCTION_BUILTIN(F_DsMapSecureLoad);
