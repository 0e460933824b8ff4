// Feeds arbitrary bytes to json_decode and to the body of a secure map file. The first byte picks
// the reader: even, the rest is the text json_decode takes (its map is then encoded again and
// destroyed); odd, the rest follows this machine's device tag as a secure map file, so the fuzzer
// starts past the tag test.
#include <cstddef>
#include <cstdint>
#include <string>

#include "Function/Function_Data_Structures_MapSecure.h"
#include "Function/Function_DeviceTag.h"
#include "Function/Function_FileJson.h"
#include "Support/Support_DSMap.h"
#include "Value/Code_Value.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const bool secure = (data[0] & 1) != 0;
    // Script texts end at their first zero byte.
    const std::string body(reinterpret_cast<const char*>(data + 1), size - 1);
    int32_t map = -1;
    if (secure) {
        static const std::string tag = MakeDeviceTag();
        const std::string file = tag + body;
        map = Ds_SecureMapLoad(file.data(), file.size());
    } else {
        ScriptValue text = ScriptValue::String(body.c_str());
        map = Json_Decode(&text);
        ScriptValue::Free(&text);
    }
    std::string encoded;
    DsMapToJsonText(map, &encoded);
    DS_MapDestroy(map);
    return 0;
}
