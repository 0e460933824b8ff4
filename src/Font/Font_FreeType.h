// The FreeType library every run-time font shares.
#pragma once

struct FT_LibraryRec_;

// Initialises the library once; a failure prints "Error while initialising FreeType %d\n" and is
// tried again on the next call.
void Font_InitFreeType();
// The library, nullptr when it could not be initialised.
FT_LibraryRec_* Font_FreeTypeLibrary();
