// The stream form of an extension package: its records, then the scrambled contents of its files.
// Native and other files are written into the package's folder under the temporary folder; each
// function of a script file takes the code of its "#define" block.
#pragma once

#include <string>
#include <utility>
#include <vector>

class CStream;
class CExtensionPackage;

// The version every record of the stream form carries.
constexpr int32_t EXTENSION_STREAM_VERSION = 700;

// Reads the package from the stream's position (`package` is reset first). False for a record of
// another version, counts the stream cannot hold, a file name that is not a plain name, or file
// contents that do not inflate; the package then holds what was read before.
bool Extension_LoadPackageFromStream(CStream* stream, CExtensionPackage* package);

// The lines of a script file cut at CR, LF or CRLF (the last line counts without a line end),
// grouped into "#define" blocks: {name (trimmed), text of the following lines joined with "\n"},
// in file order; lines before the first block belong to none.
std::vector<std::pair<std::string, std::string>> Extension_SplitDefineBlocks(const std::string& text);
