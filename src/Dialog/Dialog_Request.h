// Queued dialogs as requests of the asynchronous request list (LoadSave_Http.h): each takes the
// next request id, is shown when it becomes the oldest request of the dialog queue, is finished
// (status 7) when its form is answered, and the next asynchronous pass raises the Dialog event
// (other event 63) with its map, removes it from the queue (which shows the next one) and retires
// it. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "Dialog/Dialog_Form.h"
#include "LoadSave/LoadSave_Http.h"

// The asynchronous event the completions answer.
constexpr int32_t kDialogAsyncEvent = 63;

struct DIALOG_REQ_CONTEXT : HTTP_REQ_CONTEXT {
    // Takes the next request id and goes onto the request list (not yet the dialog queue).
    DIALOG_REQ_CONTEXT(DialogKind kind, HttpCompletionFunc completion);
    // Leaves the dialog queue; its form, when shown, goes without an answer.
    ~DIALOG_REQ_CONTEXT() override;

    DIALOG_REQ_CONTEXT* m_queueNext = nullptr;  // the next older request of the dialog queue
    DialogKind m_kind;
    std::string m_caption;
    std::string m_prompt;       // prompt, question or message
    std::string m_defaultText;  // input: the default; login: the user name default
    std::string m_password;     // login: the password default
};

// The completions of the requests, by kind: each builds the Dialog event's map from the answer
// (text fields and questions: "id", "result", "value", "status"; messages: "id", "status"; logins:
// "id", "username", "password", "status"), takes the request off the dialog queue and answers
// kDialogAsyncEvent.
int32_t InputQuery_OnTextDone(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapId);
int32_t InputQuery_OnMessageDone(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapId);
int32_t InputQuery_OnLoginDone(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapId);

// Shows the oldest queued request's form, unless a queued form is shown already or the oldest is
// finished and waits for its event. A dialog nobody can answer is finished at once.
void InputQuery_ShowNext();
// Takes the request off the dialog queue (when there) and shows the next one.
void InputQuery_RemoveRequest(HTTP_REQ_CONTEXT* request);
// Finishes the request of that id with a status and an answer text; an id not on the request
// list changes nothing.
void InputQuery_Complete(int32_t id, int32_t status, const std::string& text);
// Finishes a login: the answer holds the user name, a zero, the password; the status is the
// name's length in bytes plus 1, or 0 for an empty name.
void InputQuery_CompleteLogin(int32_t id, const std::string& userName, const std::string& password);
// The request whose form is on screen now (-1 when none).
int32_t InputQuery_ShownRequestId();
