#include "Code/Code_Error.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Base/Base_Console.h"
#include "Base/Base_MessageBox.h"

bool g_WatchEvaluating = false;
bool g_WatchError = false;

namespace {

std::string FormatMessage(const char* format, std::va_list args)
{
    std::va_list measure;
    va_copy(measure, args);
    const int length = std::vsnprintf(nullptr, 0, format, measure);
    va_end(measure);
    if (length <= 0)
        return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(length));
    return text;
}

}  // namespace

void Error_RuntimeFatal(const char* format, ...)
{
    if (g_WatchEvaluating) {
        g_WatchError = true;
        return;
    }
    std::va_list args;
    va_start(args, format);
    const std::string text = FormatMessage(format != nullptr ? format : "", args);
    va_end(args);
    DebugConsole.Output("%s\n", text.c_str());
    VCL_ShowMessage(text.c_str());
    std::exit(1);
}
