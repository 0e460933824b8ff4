// printf-style formatting into a string of whatever length the text needs, for the error texts.
#pragma once

#include <cstdarg>
#include <string>

std::string Error_FormatText(const char* format, ...) __attribute__((format(printf, 1, 2)));
std::string Error_FormatTextV(const char* format, std::va_list args);
