// The secure map files of the ds_map builtins.
#include "Function/Function_Data_Structures_MapSecure.h"

#include <vector>

#include "Base/Base_Console.h"
#include "Function/Function_Data_Structures_Call.h"
#include "Function/Function_DeviceTag.h"
#include "Function/Function_FileJson.h"
#include "LoadSave/LoadSave.h"
#include "Platform/MemoryManager.h"
#include "Support/Support_Base64.h"

bool Ds_SecureMapFile(int32_t mapId, std::string* out)
{
    std::string json;
    if (!DsMapToJsonText(mapId, &json))
        return false;
    std::vector<char> body(Base64_EncodedSize(json.size() + 1));
    // The terminating zero is part of what is encoded.
    Base64_Encode(reinterpret_cast<const uint8_t*>(json.c_str()), json.size() + 1, body.data());
    *out = MakeDeviceTag() + body.data();
    return true;
}

int32_t Ds_SecureMapLoad(const char* bytes, size_t size)
{
    if (bytes == nullptr || size <= kDeviceTagLength || !CheckDeviceTag(bytes, size))
        return -1;
    const std::string encoded(bytes + kDeviceTagLength, size - kDeviceTagLength);
    std::vector<uint8_t> decoded(encoded.size() * 3 / 4 + 4);
    const size_t length = Base64_Decode(encoded.c_str(), decoded.size(), decoded.data(), true);
    OutputConsole.Output("BILLING(R): Read stored json data (%zu bytes)\n", length);
    return JsonTextToDsMap(reinterpret_cast<const char*>(decoded.data()));
}

// ds_map_secure_save(map, file): 0, whether or not the file was written. A map that does not
// exist writes nothing.
FUNCTION_BUILTIN(F_DsMapSecureSave)
{
    CDsCall call(result, argc, args);
    int32_t id = 0;
    const char* name = nullptr;
    if (!call.Expect(2) || !call.Truncated(0, &id) || !call.Text(1, &name))
        return;
    std::string file;
    if (Ds_SecureMapFile(id, &file))
        LoadSave_WriteSaveFile(name, file.data(), file.size());
}

// ds_map_secure_load(file): a new map from the file in the save folder, or -1.
FUNCTION_BUILTIN(F_DsMapSecureLoad)
{
    CDsCall call(result, argc, args);
    const char* name = nullptr;
    if (!call.Expect(1) || !call.Text(0, &name))
        return;
    call.SetReal(-1);
    size_t size = 0;
    void* bytes = LoadSave_ReadSaveFile(name, &size);
    if (bytes == nullptr)
        return;
    call.SetReal(Ds_SecureMapLoad(static_cast<const char*>(bytes), size));
    MEM_FREE(bytes);
}
