// The console's lowest writer: code below the console (the memory manager) prints through it.
// The console installs itself as the writer; until then text goes to standard error.
#pragma once

using PlatformConsoleWriter = void (*)(const char* text);

// Installs the writer (nullptr goes back to standard error).
void Platform_SetConsoleWriter(PlatformConsoleWriter writer);

// Formats the text (cut at 1 KB) and hands it to the writer.
void Platform_ConsolePrint(const char* format, ...) __attribute__((format(printf, 1, 2)));
