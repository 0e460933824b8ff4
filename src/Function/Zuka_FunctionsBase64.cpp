// base64_encode and base64_decode of texts. Decoding stops at "=" or at the first character
// outside the alphabet, and the result ends at the first decoded zero byte.
#include "Function/Zuka_FunctionsService.h"

#include <cstring>
#include <vector>

#include "Support/Support_Base64.h"

FUNCTION_BUILTIN(F_Base64Encode)
{
    Function_SetText(result, "");
    if (argc != 1 || args[0].Kind() != VALUE_STRING)
        return;
    const char* text = Function_TextOf(&args[0]);
    const size_t length = std::strlen(text);
    std::vector<char> out(Base64_EncodedSize(length), '\0');
    const size_t written = Base64_Encode(reinterpret_cast<const uint8_t*>(text), length, out.data());
    Function_SetText(result, std::string_view(out.data(), written));
}

FUNCTION_BUILTIN(F_Base64Decode)
{
    Function_SetText(result, "");
    if (argc != 1 || args[0].Kind() != VALUE_STRING)
        return;
    const char* text = Function_TextOf(&args[0]);
    std::vector<uint8_t> out(3 * std::strlen(text) / 4 + 4, 0);
    Base64_Decode(text, out.size(), out.data(), true);
    Function_SetText(result, reinterpret_cast<const char*>(out.data()));
}
