// The dialogs through which a game asks the player: modal ones that hold the calling builtin until
// they are answered, and queued ones that return a request id at once and are answered through the
// asynchronous Dialog event (other event 63). Dialogs are forms drawn in the game window (see
// Dialog_Form.h); the plain message box and the modal question are system message boxes.
//
// Nothing ever waits for a person who cannot answer: with the dialog script of the environment
// variable CX_DIALOG_SCRIPT every dialog takes the script's next line as its answer, and without a
// display a person can see every dialog answers at once as cancelled (No; OK for a message).
// Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

union SDL_Event;

// The title of every dialog: set to the game's title while the builtins are registered and
// replaced by window_set_caption.
void Dialog_SetCaption(const char* caption);
const char* Dialog_Caption();

// The plain message box with an OK button ("show_message", "action_message").
void InputQuery_ShowMessage(const char* text);
// The yes/no question; true for yes. Writes "Finished dialog - IDOK\n" or "- IDCANCEL\n".
bool InputQuery_ShowQuestion(const char* caption, const char* text);
// Text input with a prompt and a default; true when confirmed, and then `result` holds the answer
// (UTF-8, at most 8193 bytes). On cancel `result` is untouched.
bool InputQuery_GetString(const char* caption, const char* prompt, const char* defaultText, std::string& result);

// Queued dialogs: each makes a request on the asynchronous request list (sharing the HTTP
// requests' id counter) and answers its id. Shown one at a time, oldest first.
int32_t InputQuery_QueueGetString(const char* caption, const char* prompt, const char* defaultText);
int32_t InputQuery_QueueQuestion(const char* caption, const char* text);
int32_t InputQuery_QueueMessage(const char* caption, const char* text);
int32_t InputQuery_QueueLogin(const char* userName, const char* password);

// File choosers: the picked path, or nothing when cancelled. `filter` is "description|pattern"
// pairs joined by '|'; `folder` and `title` may be null.
std::optional<std::string> Dialog_GetOpenFileName(const char* filter, const char* name, const char* folder,
                                                  const char* title);
std::optional<std::string> Dialog_GetSaveFileName(const char* filter, const char* name, const char* folder,
                                                  const char* title);

// Once a frame, after the Draw GUI events: draws the queued dialog on screen, if any.
void Dialog_DrawQueued();
// From the message pump: true when a shown queued dialog took the event (keyboard and mouse),
// which then does not reach the game.
bool Dialog_FilterEvent(const SDL_Event* event);
// At the end of the game: closes every form and frees what the forms hold. Queued requests stay
// on the request list, whose shutdown destroys them.
void Dialog_Shutdown();
