// The console interface through which every diagnostic line of the engine goes, and the two
// process-wide consoles: OutputConsole (the game's messages and the error reports: the standard
// output and "-output") and DebugConsole (start-up steps and diagnostics: the debug log, see
// Base_DebugLog.h, and "-debugoutput").
#pragma once

struct tagIConsole {
    virtual ~tagIConsole();
    virtual bool Status();
    virtual void Output(const char* format, ...) __attribute__((format(printf, 2, 3))) = 0;
};

class TConsole : public tagIConsole {
public:
    // constexpr so the two static consoles are constant-initialised: usable from any static
    // initialiser, whatever the order of the translation units.
    explicit constexpr TConsole(int logSelector) : m_logSelector(logSelector) {}
    bool Status() override;
    void Output(const char* format, ...) override __attribute__((format(printf, 2, 3)));

private:
    int m_reserved = 0;
    int m_logSelector;  // 1: the "-debugoutput" file, 0: the "-output" file
};

extern TConsole DebugConsole;
extern TConsole OutputConsole;

// Says on the standard error (not through a console, whose log may be the file) that the file an
// option names cannot be opened, with the system's reason and what happens instead:
// "-record x.rec: the file cannot be opened: No such file or directory; nothing is recorded".
void Console_SayFileUnopened(const char* option, const char* path, int error, const char* instead);
