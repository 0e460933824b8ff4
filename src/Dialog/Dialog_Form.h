// One dialog form as the forms' platform half draws it, and the table of functions through which
// the dialog module reaches that half. The half that draws with Dear ImGui in the game window
// installs its table at start; until then (and in a build without ImGui) the stand-in answers
// that no form can be shown, which counts as Cancel.
#pragma once

#include "Services/Services_Socket.h"

#include <cstdint>
#include <string>

union SDL_Event;

enum class DialogKind : uint8_t { Message, Question, Input, Login, Open, Save };
// None while the form is open.
enum class DialogButton : uint8_t { None, Ok, Cancel, Yes, No };

struct DialogForm {
    DialogKind kind = DialogKind::Message;
    bool modal = true;
    int32_t requestId = -1;   // the queued request the form answers; -1 for a modal form
    std::string caption;      // title
    std::string prompt;       // prompt, question or message; CR (13) breaks lines
    std::string text;         // edit field, user name or chooser path: the default in, the answer out
    std::string password;     // login: the password default in, the answer out
    std::string filter;       // choosers: "description|pattern" pairs joined by '|'
    std::string folder;       // choosers: the initial folder ("" for the current one)
    std::string defaultExtension;  // save chooser: appended to a name without extension

    // A scripted answer: after `scriptAfterFrames` frames on screen, `scriptText` (when set) goes
    // into the form's field(s) and `scriptButton` is pressed, through the form's own controls.
    bool scripted = false;
    int32_t scriptAfterFrames = 2;
    DialogButton scriptButton = DialogButton::Cancel;
    bool scriptHasText = false;
    std::string scriptText;   // login: user name, TAB, password

    int32_t framesShown = 0;
    DialogButton answer = DialogButton::None;  // set when the form closed
};

struct DialogFormDriver {
    // A form can be drawn now (a window with a graphics context).
    bool (*canShow)();
    // Shows the form over the game's last frame and runs its own loop until it is answered.
    // False when the form cannot be created.
    bool (*runModal)(DialogForm* form);
    // Draws the shown queued form once; sets form->answer when it was closed this frame.
    void (*drawQueued)(DialogForm* form);
    // While a queued form is shown: true when the form took the event.
    bool (*filterEvent)(const SDL_Event* event);
    // Frees the forms' context (end of game).
    void (*shutdown)();
};

extern CSocket<DialogFormDriver> g_DialogFormDriver;
