// The console interface through which every diagnostic line of the engine goes, and the two
// process-wide consoles: OutputConsole (the game's messages and the error reports: the standard
// output and "-output") and DebugConsole (start-up steps and diagnostics: the debug log, see
// Base_DebugLog.h, and "-debugoutput").
//
// A console has two ways in. Output is the engine's: its formatted line shows control characters
// and ill-formed UTF-8 escaped (`\x1b`, line feeds and tabs kept; Support_ShownLines), so no name
// or value an engine line carries can drive the terminal, even one its caller forgot to escape.
// OutputGameText is the one way for the game's own text (what show_debug_message prints, the
// message, values and code lines of its error reports) to come out as the game wrote it.
#pragma once

#include <cstdarg>

struct tagIConsole {
    virtual ~tagIConsole();
    virtual bool Status();
    // An engine line, printf-style.
    virtual void Output(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
    // The game's own text, printf-style, as written.
    virtual void OutputGameText(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
};

class TConsole : public tagIConsole {
public:
    // constexpr so the two static consoles are constant-initialised: usable from any static
    // initialiser, whatever the order of the translation units.
    explicit constexpr TConsole(int logSelector) : m_logSelector(logSelector) {}
    bool Status() override;
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));
    void OutputGameText(const char* format, ...) override __attribute__((format(printf, 2, 3)));

private:
    // Formats the line, escapes it unless it is the game's, and hands it to every sink.
    void Write(bool asWritten, const char* format, va_list args);

    int m_reserved = 0;
    int m_logSelector;  // 1: the "-debugoutput" file, 0: the "-output" file
};

extern TConsole DebugConsole;
extern TConsole OutputConsole;

// Says on the standard error (not through a console, whose log may be the file) that the file an
// option names cannot be opened, with the system's reason and what happens instead:
// "-record x.rec: the file cannot be opened: No such file or directory; nothing is recorded".
void Console_SayFileUnopened(const char* option, const char* path, int error, const char* instead);
