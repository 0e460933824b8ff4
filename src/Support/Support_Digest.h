// The MD5 and SHA-1 digests of texts and game files that the digest builtins answer: lower-case
// hexadecimal text, 32 digits for MD5 and 40 for SHA-1, and "" when there is nothing to digest
// (a null text, a missing file) or the digest fails.
#pragma once

#include <string>

#include "Support/Support_DigestEngine.h"

// Of the text's UTF-8 bytes, without the terminating zero.
std::string Digest_Utf8Hex(DigestKind kind, const char* text);
// Of the text as UTF-16 units in little-endian byte order, without a terminator: a character above
// U+FFFF as its surrogate pair, each ill-formed or cut UTF-8 part as U+FFFD. Nothing past the
// text's terminating zero is read.
std::string Digest_UnicodeHex(DigestKind kind, const char* text);
// Of the game file `name`: the save folder's when it is there, else the game folder's; "" when
// neither holds a readable file.
std::string Digest_FileHex(DigestKind kind, const char* name);
