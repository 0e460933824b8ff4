// What a message may show of a text the user gave (an option, a key, a file or event name): control
// characters and ill-formed UTF-8 as escapes, so nothing typed reaches the terminal as a command,
// and at most a few hundred bytes of it, so a huge name does not flood the standard error.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Bytes of the text shown before it is cut short.
constexpr size_t kShownTextBytes = 200;

// `text` as a message shows it: each byte below 0x20, DEL, each C1 control character (U+0080 to
// U+009F) and each byte of an ill-formed sequence as `\xNN` (a C1 character as `\u0080`); other
// characters, the backslash among them, as they stand. A text longer than `maxBytes` shows its
// first whole characters within `maxBytes`, then "... (N bytes in all)".
std::string Support_ShownText(std::string_view text, size_t maxBytes = kShownTextBytes);
// The same for a C string; a null pointer shows as "".
std::string Support_ShownText(const char* text, size_t maxBytes = kShownTextBytes);

// `text` as an engine's console or log line shows it: escaped as Support_ShownText does, but whole
// and with its line feeds and tabs as they stand, so a message of several lines keeps its layout.
// A text shown once is shown again unchanged.
std::string Support_ShownLines(std::string_view text);
