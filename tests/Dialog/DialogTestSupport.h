// The dialog tests' fake forms half and dialog script: the fake answers a scripted form from its
// script fields (a modal one at once, a queued one after its frames), the script is a file named
// by CX_DIALOG_SCRIPT. Everything is put back afterwards.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Dialog/Dialog_Form.h"
#include "Dialog/Dialog_InputQuery.h"
#include "Dialog/Dialog_Script.h"
#include "Dialog/SDL/Dialog_QuestionBoxSDL.h"
#include "LoadSave/LoadSave_Http.h"

struct FakeForms {
    bool canShow = true;
    bool created = true;                    // runModal creates its form
    std::function<void(DialogForm*)> whileModal;  // runs inside runModal
    std::vector<DialogForm> modalForms;     // as runModal got them
    std::vector<int32_t> drawnRequests;     // the request id of each drawQueued
    int32_t shutdowns = 0;
    int32_t eventsTaken = 0;
};

inline FakeForms& Fake()
{
    static FakeForms fake;
    return fake;
}

// The scripted answer typed into the form and its button pressed; an unscripted form is closed.
inline void FakeApply(DialogForm* form)
{
    if (!form->scripted) {
        form->answer = DialogButton::Cancel;
        return;
    }
    if (form->scriptHasText) {
        if (form->kind == DialogKind::Login) {
            const size_t tab = form->scriptText.find('\t');
            form->text = form->scriptText.substr(0, tab);
            form->password = tab == std::string::npos ? "" : form->scriptText.substr(tab + 1);
        } else {
            form->text = form->scriptText;
        }
    }
    form->answer = form->scriptButton;
}

inline const DialogFormDriver kFakeForms = {
    [] { return Fake().canShow; },
    [](DialogForm* form) {
        Fake().modalForms.push_back(*form);
        if (!Fake().created)
            return false;
        if (Fake().whileModal)
            Fake().whileModal(form);
        FakeApply(form);
        return true;
    },
    [](DialogForm* form) {
        Fake().drawnRequests.push_back(form->requestId);
        if (++form->framesShown >= form->scriptAfterFrames)
            FakeApply(form);
    },
    [](const SDL_Event*) {
        ++Fake().eventsTaken;
        return true;
    },
    [] { ++Fake().shutdowns; },
};

// The fake forms installed and the run's dialog script in a file, for as long as it lives; then
// the dialogs are shut down, their requests destroyed and the forms' half and script put back.
class FakeDialogs {
public:
    FakeDialogs()
    {
        Fake() = FakeForms{};
        m_previousForms = g_DialogFormDriver.Install(&kFakeForms);
        if (const char* previous = std::getenv("CX_DIALOG_SCRIPT"))
            m_previousScript = previous;
        unsetenv("CX_DIALOG_SCRIPT");
        DialogScript_Reset();
    }
    ~FakeDialogs()
    {
        CloseAll();
        if (m_previousScript)
            setenv("CX_DIALOG_SCRIPT", m_previousScript->c_str(), 1);
        else
            unsetenv("CX_DIALOG_SCRIPT");
        DialogScript_Reset();
        g_DialogFormDriver.Install(m_previousForms);
        Fake() = FakeForms{};
        std::remove(ScriptFile().c_str());
    }
    FakeDialogs(const FakeDialogs&) = delete;
    FakeDialogs& operator=(const FakeDialogs&) = delete;

    // Closes every dialog and destroys its request (answered or not).
    static void CloseAll()
    {
        Dialog_Shutdown();
        LoadSave_HttpShutdown();
    }

    // The lines become the run's dialog script, read from the start at the next dialog.
    static void Script(const std::vector<std::string>& lines)
    {
        std::ofstream out(ScriptFile(), std::ios::binary | std::ios::trunc);
        for (const std::string& line : lines)
            out << line << '\n';
        out.close();
        setenv("CX_DIALOG_SCRIPT", ScriptFile().c_str(), 1);
        DialogScript_Reset();
    }

private:
    // One file a process: the shards of the test binary run side by side in one folder.
    static const std::string& ScriptFile()
    {
        static const std::string path =
            (std::filesystem::temp_directory_path() / ("cx_dialog_script_" + std::to_string(getpid()) + ".txt"))
                .string();
        return path;
    }

    const DialogFormDriver* m_previousForms = nullptr;
    std::optional<std::string> m_previousScript;  // CX_DIALOG_SCRIPT as the test found it
};

// A fixture with the fake forms installed and no script; Script() gives the run a script.
class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The headless answers need a run without a display a person can see.
        if (Dialog_DisplayVisible())
            GTEST_SKIP() << "a display is visible";
        m_dialogs = std::make_unique<FakeDialogs>();
    }

    void TearDown() override { m_dialogs.reset(); }

    static void Script(const std::vector<std::string>& lines) { FakeDialogs::Script(lines); }

    std::unique_ptr<FakeDialogs> m_dialogs;
};

// `count` copies of `unit`.
inline std::string DialogRepeat(const std::string& unit, size_t count)
{
    std::string text;
    for (size_t i = 0; i < count; ++i)
        text += unit;
    return text;
}

// The debug-console lines written while `action` runs.
inline std::string ConsoleOf(const std::function<void()>& action)
{
    testing::internal::CaptureStdout();
    action();
    return testing::internal::GetCapturedStdout();
}
