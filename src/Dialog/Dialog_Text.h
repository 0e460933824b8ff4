// The dialogs' texts: bounded at a UTF-8 character boundary, and shown on one console line or in
// a system box.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// Most bytes of a default text put into a dialog, and of an answer taken from one.
constexpr size_t kDialogDefaultBytes = 8194;
constexpr size_t kDialogAnswerBytes = 8193;

// The longest start of `text` of at most `maxBytes` bytes that ends at a character boundary.
std::string Dialog_CutUtf8(std::string_view text, size_t maxBytes);
// CR and LF written as the two characters "\r" and "\n".
std::string Dialog_OneLine(std::string_view text);
// Line breaks as the system boxes want them: CR, CR LF and LF all become LF.
std::string Dialog_WithLineFeeds(std::string_view text);
