// Steers the dialogs that the builtins open in their tests through the dialog module itself: the
// answers are lines of the run's dialog script ("ok", "ok TEXT", "cancel", "yes", "no"; none left:
// cancelled), the forms are the dialog tests' fake forms, which apply a scripted answer without a
// window, and the record of what each dialog was given comes from the module's open observer.
#pragma once

#include <cstdint>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "Dialog/DialogTestSupport.h"
#include "Dialog/Dialog_Answer.h"
#include "Dialog/Dialog_Script.h"
#include "Run/Run_State.h"

// What one dialog was given. The keep-alive bracket shows as kind "poll", caption "start"/"stop".
struct DialogSeen {
    std::string kind;     // message, question, input, open, save, queued message / question / input / login
    std::string caption;  // the title (a chooser's title)
    std::string text;     // the text or prompt (a chooser's filter; a login's user name)
    std::string defaultText;  // the input's default (a chooser's name; a login's password)
    std::string folder;       // a chooser's folder
};

// Answers the dialogs of its lifetime with `lines`, in order, and records each dialog as it opens.
// A queued dialog opens when it comes on screen: at once when none is shown, else in the frame
// whose asynchronous pass delivered the previous one's answer (see Frames). Afterwards the
// dialogs are shut down and the script, forms and observer are put back.
class CDialogAnswers {
public:
    explicit CDialogAnswers(std::vector<std::string> lines = {})
    {
        m_previousObserver = Dialog_SetOpenObserver(Observe);
        Current() = this;
        Answer(std::move(lines));
    }
    ~CDialogAnswers()
    {
        Dialog_SetOpenObserver(m_previousObserver);
        Current() = nullptr;
    }
    CDialogAnswers(const CDialogAnswers&) = delete;
    CDialogAnswers& operator=(const CDialogAnswers&) = delete;

    // Queues more answers after the ones not yet taken.
    void Answer(std::vector<std::string> lines)
    {
        for (std::string& line : lines)
            m_unanswered.push_back(std::move(line));
        FakeDialogs::Script({m_unanswered.begin(), m_unanswered.end()});
    }
    // The dialogs opened so far, in order; the record is emptied.
    std::vector<DialogSeen> Take() { return std::exchange(m_seen, {}); }

    // Frames of the engine as far as the dialogs see them: the asynchronous pass, then the drawing
    // of the queued form on screen.
    static void Frames(int32_t count = 1)
    {
        for (int32_t i = 0; i < count; ++i) {
            Run_AsyncEvents();
            Dialog_DrawQueued();
        }
    }

    // Closes every dialog and destroys its request: for a fixture that checks what is left over
    // before its members go.
    static void CloseAll() { FakeDialogs::CloseAll(); }

    // For a debugger driver's profilerSetPaused: the keep-alive bracket pauses the profiler as it
    // starts and resumes it as it stops.
    static void NotePaused(bool paused)
    {
        if (Current() != nullptr)
            Current()->m_seen.push_back({"poll", paused ? "start" : "stop", "", "", ""});
    }

private:
    static CDialogAnswers*& Current()
    {
        static CDialogAnswers* current = nullptr;
        return current;
    }

    // Under the script every dialog that opens takes the next line.
    static void Observe(const DialogForm& form)
    {
        CDialogAnswers* answers = Current();
        if (answers == nullptr)
            return;
        if (!answers->m_unanswered.empty())
            answers->m_unanswered.pop_front();
        DialogSeen seen;
        seen.kind = std::string(form.modal ? "" : "queued ") + Dialog_KindWord(form.kind);
        seen.caption = form.caption;
        switch (form.kind) {
        case DialogKind::Login:
            seen.text = form.text;
            seen.defaultText = form.password;
            break;
        case DialogKind::Open:
        case DialogKind::Save:
            seen.text = form.filter;
            seen.defaultText = form.text;
            seen.folder = form.folder;
            break;
        default:
            seen.text = form.prompt;
            seen.defaultText = form.text;
            break;
        }
        answers->m_seen.push_back(std::move(seen));
    }

    FakeDialogs m_forms;  // first made, last gone: the dialogs shut down after the observer left
    DialogOpenObserver m_previousObserver = nullptr;
    std::deque<std::string> m_unanswered;
    std::vector<DialogSeen> m_seen;
};
