/*
 * Formats in two passes, first measuring the text and then writing it, so no fixed buffer limits
 * its length.
 */
#include "Code/Code_ErrorText.h"

#include <cstdio>

std::string Error_FormatText(const char* format, ...)
{
    std::va_list args;
    va_start(args, format);
    std::string text = Error_FormatTextV(format, args);
    va_end(args);
    return text;
}

std::string Error_FormatTextV(const char* format, std::va_list args)
{
    if (format == nullptr)
        return std::string();
    std::va_list measure;
    // Measuring uses up an argument list, so it gets a copy and args stays fresh for the second
    // pass. For "%d" with 42 it answers 2, and the buffer takes 3 bytes.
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
