// Registration of the binary-file, text-file and single-file builtins, the first group of the
// "File.." family, after the two slot tables are emptied.
#include "Code/Code_Function.h"
#include "Function/Function_File.h"
#include "Function/Function_FileSlotBuiltins.h"
#include "Function/Function_FileSlotTables.h"

namespace {

// Ties the script names of the slot builtins to their handlers and passes the rows to File_AddRows
// once both tables are empty. The number in a row is the argument count, such as 2 for
// file_text_write_string and 1 for file_text_writeln. The text-file handlers test the same count
// again through Function_ArgCountIs, so a changed count has to be changed in both places.
constexpr FileBuiltinRow kFileSlotBuiltins[] = {
    // Binary files.
    {"file_bin_open", F_FileBinOpen, 2},
    {"file_bin_rewrite", F_FileBinRewrite, 1},
    {"file_bin_close", F_FileBinClose, 1},
    {"file_bin_seek", F_FileBinSeek, 2},
    {"file_bin_size", F_FileBinSize, 1},
    {"file_bin_position", F_FileBinPosition, 1},
    {"file_bin_read_byte", F_FileBinReadByte, 1},
    {"file_bin_write_byte", F_FileBinWriteByte, 2},
    // Text files.
    {"file_text_open_read", F_FileTextOpenRead, 1},
    {"file_text_open_from_string", F_FileTextOpenFromString, 1},
    {"file_text_open_write", F_FileTextOpenWrite, 1},
    {"file_text_open_append", F_FileTextOpenAppend, 1},
    {"file_text_close", F_FileTextClose, 1},
    {"file_text_eof", F_FileTextEof, 1},
    {"file_text_eoln", F_FileTextEoln, 1},
    {"file_text_read_string", F_FileTextReadString, 1},
    {"file_text_read_real", F_FileTextReadReal, 1},
    {"file_text_readln", F_FileTextReadln, 1},
    {"file_text_write_string", F_FileTextWriteString, 2},
    {"file_text_write_real", F_FileTextWriteReal, 2},
    {"file_text_writeln", F_FileTextWriteln, 1},
    // The single file.
    {"file_open_read", F_FileOpenRead, 1},
    {"file_open_write", F_FileOpenWrite, 1},
    {"file_open_append", F_FileOpenAppend, 1},
    {"file_close", F_FileClose, 0},
    {"file_eof", F_FileEof, 0},
    {"file_read_string", F_FileReadString, 0},
    {"file_read_real", F_FileReadReal, 0},
    {"file_readln", F_FileReadln, 0},
    {"file_write_string", F_FileWriteString, 1},
    {"file_write_real", F_FileWriteReal, 1},
    {"file_writeln", F_FileWriteln, 0},
};

}  // namespace

void File_RegisterSlotFunctions()
{
    // The slots are closed rather than just overwritten, so registering again while files are open
    // still flushes their streams and commits their replacements. On a first call the slots hold
    // their defaults and there is nothing to close.
    File_InitBinaryTable();
    File_InitTextTable();
    File_AddRows(kFileSlotBuiltins);
}
