// The queue of dialogs that answer through the asynchronous Dialog event. The queue is a singly
// linked list of requests, newest first; the oldest is the one shown. The shown form is held here
// with its own request id, apart from any modal dialog.
#include "Dialog/Dialog_Request.h"

#include <cstdlib>
#include <cstring>
#include <memory>

#include "Base/Base_Console.h"
#include "Base/Base_GraphicsHost.h"
#include "Dialog/Dialog_Answer.h"
#include "Dialog/Dialog_InputQuery.h"
#include "Dialog/Dialog_Script.h"
#include "Dialog/Dialog_Text.h"
#include "Platform/MemoryManager.h"
#include "Support/Support_DSMap.h"

namespace {

// Links the requests through m_queueNext without owning them: taking one off the queue does not
// free it.
DIALOG_REQ_CONTEXT* s_queueHead = nullptr;
// The one queued form on screen, or null. A request can be at the queue's end while this is null,
// when it is answered but its completion has not run yet.
std::unique_ptr<DialogTurn> s_shownTurn;

// Walks the links rather than the nodes, so the head needs no special case. A request that is not
// queued changes nothing, which lets InputQuery_RemoveRequest unlink a request and its destructor
// try again later.
void Unlink(const DIALOG_REQ_CONTEXT* request)
{
    for (DIALOG_REQ_CONTEXT** link = &s_queueHead; *link != nullptr; link = &(*link)->m_queueNext) {
        if (*link == request) {
            *link = request->m_queueNext;
            return;
        }
    }
}

// New requests go in at the head, so the oldest is the tail; null when the queue is empty.
DIALOG_REQ_CONTEXT* Oldest()
{
    DIALOG_REQ_CONTEXT* oldest = s_queueHead;
    while (oldest != nullptr && oldest->m_queueNext != nullptr)
        oldest = oldest->m_queueNext;
    return oldest;
}

// The answer into the request's receive buffer (a memory-manager block, freed with the request).
void StoreAnswer(HTTP_REQ_CONTEXT* request, const std::string& bytes, int64_t byteCount, int32_t status)
{
    // A buffer from before is released first, so the request holds one block at a time.
    MEM_FREE(request->m_buffer);
    request->m_buffer = static_cast<uint8_t*>(MEM_ALLOC(bytes.size()));
    std::memcpy(request->m_buffer, bytes.data(), bytes.size());
    request->m_bufferSize = bytes.size();
    // The byte count is separate from the buffer size: a text answer counts its zero as well, a
    // login counts only the user name, which later locates the password.
    request->m_received.store(byteCount);
    request->m_httpStatus = status;
    // Stored last: code that sees the finished status must find the buffer, its size and the count
    // already in place.
    request->m_status.store(HTTP_STATUS_FINISHED);
}

// The zero-terminated text at `offset` of the answer; "" past its end.
std::string AnswerText(const HTTP_REQ_CONTEXT* request, size_t offset)
{
    if (request->m_buffer == nullptr || offset >= request->m_bufferSize)
        return std::string();
    const char* start = reinterpret_cast<const char*>(request->m_buffer) + offset;
    // The search for the zero stops at the buffer's end, so an answer without a terminator is not
    // read past its block.
    return std::string(start, strnlen(start, request->m_bufferSize - offset));
}

// The text of an input or question answer: at most its byte count, up to its zero.
std::string ReplyText(const HTTP_REQ_CONTEXT* request)
{
    std::string text = AnswerText(request, 0);
    // A text stored by InputQuery_Complete counts its zero too, so "abc" has a count of 4 and
    // nothing is cut. Only a count smaller than the text shortens it.
    const int64_t count = request->m_received.load();
    if (count >= 0 && static_cast<uint64_t>(count) < text.size())
        text.resize(static_cast<size_t>(count));
    return text;
}

// The common end of the completions: builds the event's map, takes the request off the queue,
// which lets the next dialog appear, and returns the event number. The pairs point into the
// caller's strings, which must live until this returns.
int32_t Reply(HTTP_REQ_CONTEXT* request, int32_t* mapId, const DsMapPair* pairs, int32_t count)
{
    *mapId = DS_MapCreateFromPairs(pairs, count);
    InputQuery_RemoveRequest(request);
    return kDialogAsyncEvent;
}

}  // namespace

int32_t InputQuery_OnTextDone(HTTP_REQ_CONTEXT* request, void*, int32_t* mapId)
{
    const std::string text = ReplyText(request);
    // "value" is the leading number of the text: "12abc" gives 12 and "abc" gives 0. A question
    // answered yes arrives as result "1", value 1 and status 1; one answered no as "", 0 and 0.
    const DsMapPair pairs[] = {
        {"id", static_cast<double>(request->m_id), nullptr},
        {"result", 0, text.c_str()},
        {"value", std::atof(text.c_str()), nullptr},
        {"status", static_cast<double>(request->m_httpStatus), nullptr},
    };
    return Reply(request, mapId, pairs, 4);
}

int32_t InputQuery_OnMessageDone(HTTP_REQ_CONTEXT* request, void*, int32_t* mapId)
{
    const DsMapPair pairs[] = {
        {"id", static_cast<double>(request->m_id), nullptr},
        {"status", static_cast<double>(request->m_httpStatus), nullptr},
    };
    return Reply(request, mapId, pairs, 2);
}

int32_t InputQuery_OnLoginDone(HTTP_REQ_CONTEXT* request, void*, int32_t* mapId)
{
    // Undoes the layout of InputQuery_CompleteLogin. For "ann" and "pw" the buffer is "ann", a
    // zero, "pw", a zero: the count is 3, so the password starts at offset 4. A cancelled login
    // has count 0 and two zeros, and both texts come out empty.
    const int64_t nameLength = request->m_received.load();
    const size_t nameBytes = nameLength > 0 ? static_cast<size_t>(nameLength) : 0;
    std::string userName = AnswerText(request, 0);
    if (userName.size() > nameBytes)
        userName.resize(nameBytes);
    const std::string password = AnswerText(request, nameBytes + 1);
    const DsMapPair pairs[] = {
        {"id", static_cast<double>(request->m_id), nullptr},
        {"username", 0, userName.c_str()},
        {"password", 0, password.c_str()},
        {"status", static_cast<double>(request->m_httpStatus), nullptr},
    };
    return Reply(request, mapId, pairs, 4);
}

namespace {

HttpCompletionFunc CompletionOf(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Message:
        return InputQuery_OnMessageDone;
    case DialogKind::Login:
        return InputQuery_OnLoginDone;
    // Input and question share the text completion, since a question's answer is stored as the
    // text "1" or "".
    default:
        return InputQuery_OnTextDone;
    }
}

// The answer of a closed queued form into its request.
void CompleteFromForm(const DialogForm& form)
{
    // Only OK counts as confirmed for input and login; other buttons store empty texts. An input
    // confirmed with an empty field still differs from a cancelled one by its status, 1 against 0.
    const bool ok = form.answer == DialogButton::Ok;
    switch (form.kind) {
    case DialogKind::Input:
        InputQuery_Complete(form.requestId, ok ? 1 : 0, ok ? Dialog_CutUtf8(form.text, kDialogAnswerBytes) : "");
        break;
    case DialogKind::Question: {
        // The question writes its close as the modal one does.
        const bool yes = form.answer == DialogButton::Yes;
        InputQuery_Complete(form.requestId, yes ? 1 : 0, yes ? "1" : "");
        DebugConsole.Output(yes ? "Finished dialog - IDOK\n" : "Finished dialog - IDCANCEL\n");
        break;
    }
    case DialogKind::Login:
        InputQuery_CompleteLogin(form.requestId, ok ? form.text : "", ok ? form.password : "");
        break;
    default:
        // A message has nothing to decide, so each way of closing it completes with status 1.
        InputQuery_Complete(form.requestId, 1, "OK");
        break;
    }
}

// Makes a request, puts it at the head of the queue and returns its id. The dialog may already be
// answered by then, but the answer only waits in the request until its completion reports it.
int32_t Enqueue(DialogKind kind, const char* caption, const char* prompt, const char* defaultText,
                const char* password)
{
    Base_LeaveFullscreenForDialog();
    auto* request = new DIALOG_REQ_CONTEXT(kind, CompletionOf(kind));
    request->m_caption = caption != nullptr ? caption : "";
    request->m_prompt = prompt != nullptr ? prompt : "";
    request->m_defaultText = Dialog_CutUtf8(defaultText != nullptr ? defaultText : "", kDialogDefaultBytes);
    request->m_password = Dialog_CutUtf8(password != nullptr ? password : "", kDialogDefaultBytes);
    // Must be read before the request is linked in. With older requests waiting, showing is left
    // to InputQuery_RemoveRequest, which moves on once the one before is done.
    const bool wasEmpty = s_queueHead == nullptr;
    request->m_queueNext = s_queueHead;
    s_queueHead = request;
    const int32_t id = request->m_id;
    if (wasEmpty)
        InputQuery_ShowNext();
    return id;
}

}  // namespace

DIALOG_REQ_CONTEXT::DIALOG_REQ_CONTEXT(DialogKind kind, HttpCompletionFunc completion)
    : HTTP_REQ_CONTEXT(nullptr, 0, completion, nullptr, nullptr), m_kind(kind)
{
}

DIALOG_REQ_CONTEXT::~DIALOG_REQ_CONTEXT()
{
    // The queue and the shown form must both let go of the request here, or the queue would keep a
    // dangling pointer and the form would stay on screen for a request that is gone.
    Unlink(this);
    if (s_shownTurn != nullptr && s_shownTurn->form.requestId == m_id)
        s_shownTurn.reset();
}

// Puts the oldest request on screen if no queued form is there, or answers it at once when no form
// is to be shown. It handles one request per call: an answered one stays queued until its
// completion calls InputQuery_RemoveRequest, which comes back here.
void InputQuery_ShowNext()
{
    if (s_shownTurn != nullptr)
        return;
    const DIALOG_REQ_CONTEXT* request = Oldest();
    // An oldest request that is already finished holds the others back until its completion has
    // run, so dialogs do not overtake each other.
    if (request == nullptr || request->m_status.load() != HTTP_STATUS_RUNNING)
        return;
    auto turn = std::make_unique<DialogTurn>();
    DialogForm& form = turn->form;
    form.kind = request->m_kind;
    form.modal = false;
    form.requestId = request->m_id;
    form.caption = request->m_kind == DialogKind::Login ? "Login" : request->m_caption;
    form.prompt = request->m_prompt;
    form.text = request->m_defaultText;
    form.password = request->m_password;
    // The other two routes both go on to a form on screen; unlike the system boxes, a scripted
    // queued form is drawn and answered through its own controls.
    if (Dialog_Begin(turn.get()) == DialogRoute::Answered) {
        CompleteFromForm(form);
        return;
    }
    if (!g_DialogFormDriver->canShow()) {
        Dialog_AnswerCancelled(turn.get(), "the form cannot be shown");
        CompleteFromForm(form);
        return;
    }
    // Only now does the form count as shown, so the early returns above leave no form behind to
    // draw or to take events.
    s_shownTurn = std::move(turn);
}

void InputQuery_RemoveRequest(HTTP_REQ_CONTEXT* request)
{
    // The caller holds the base type, so the queued request is found by its id. It is only
    // unlinked here, not deleted.
    for (DIALOG_REQ_CONTEXT* queued = s_queueHead; queued != nullptr; queued = queued->m_queueNext) {
        if (queued->m_id == request->m_id) {
            Unlink(queued);
            break;
        }
    }
    InputQuery_ShowNext();
}

void InputQuery_Complete(int32_t id, int32_t status, const std::string& text)
{
    HTTP_REQ_CONTEXT* request = LoadSave_HttpFind(id);
    // The first answer wins: an id that is no longer found or a request already finished is left
    // alone.
    if (request == nullptr || request->m_status.load() == HTTP_STATUS_FINISHED)
        return;
    // The extra byte takes the terminating zero along: "OK" is stored as 3 bytes with a count of
    // 3, and an empty text as 1.
    StoreAnswer(request, std::string(text.c_str(), text.size() + 1), static_cast<int64_t>(text.size()) + 1, status);
}

void InputQuery_CompleteLogin(int32_t id, const std::string& userName, const std::string& password)
{
    HTTP_REQ_CONTEXT* request = LoadSave_HttpFind(id);
    if (request == nullptr || request->m_status.load() == HTTP_STATUS_FINISHED)
        return;
    // Built to its size: the name, its terminating zero, the password and its zero.
    std::string answer = userName;
    answer += '\0';
    answer += password;
    answer += '\0';
    // The status is the name's length with its zero, 4 for "ann", and 0 for an empty name whatever
    // the password. The count passed on leaves the zero out, as InputQuery_OnLoginDone adds it
    // back.
    const int32_t status = userName.empty() ? 0 : static_cast<int32_t>(userName.size()) + 1;
    StoreAnswer(request, answer, static_cast<int64_t>(userName.size()), status);
}

int32_t InputQuery_ShownRequestId()
{
    return s_shownTurn != nullptr ? s_shownTurn->form.requestId : -1;
}

int32_t InputQuery_QueueGetString(const char* caption, const char* prompt, const char* defaultText)
{
    return Enqueue(DialogKind::Input, caption, prompt, defaultText, nullptr);
}

int32_t InputQuery_QueueQuestion(const char* caption, const char* text)
{
    return Enqueue(DialogKind::Question, caption, text, nullptr, nullptr);
}

int32_t InputQuery_QueueMessage(const char* caption, const char* text)
{
    return Enqueue(DialogKind::Message, caption, text, nullptr, nullptr);
}

int32_t InputQuery_QueueLogin(const char* userName, const char* password)
{
    return Enqueue(DialogKind::Login, nullptr, nullptr, userName, password);
}

void Dialog_DrawQueued()
{
    if (s_shownTurn == nullptr)
        return;
    // The answer is tested twice because drawing is what can set it: an open form is drawn once a
    // frame, and in the frame that closes it the code below runs at once.
    if (s_shownTurn->form.answer == DialogButton::None)
        g_DialogFormDriver->drawQueued(&s_shownTurn->form);
    if (s_shownTurn->form.answer == DialogButton::None)
        return;
    // Moving the turn out empties s_shownTurn before the answer is stored, while the form stays
    // alive in `closed` until the end. The next dialog waits for this one's completion.
    const std::unique_ptr<DialogTurn> closed = std::move(s_shownTurn);
    Dialog_Finish(closed.get());
    CompleteFromForm(closed->form);
}

bool Dialog_FilterEvent(const SDL_Event* event)
{
    // Without a shown form the driver is not asked, and the event goes on to the game.
    return s_shownTurn != nullptr && event != nullptr && g_DialogFormDriver->filterEvent(event);
}

void Dialog_Shutdown()
{
    s_shownTurn.reset();
    // Each pass removes the head, so the loop ends. The requests live on unlinked, and their
    // destructors later find nothing to take out of the queue.
    while (s_queueHead != nullptr)
        Unlink(s_queueHead);
    // The shown form was dropped above, so none is left to draw when the driver frees its context.
    g_DialogFormDriver->shutdown();
    DialogScript_Reset();
}
