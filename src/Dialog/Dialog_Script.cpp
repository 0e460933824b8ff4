/*
 * Keeps the lines of a script file in memory and hands them out one at a time, in file order. The
 * shared ScriptState is filled on demand: DialogScript_Next asks DialogScript_Active, which loads
 * the file on the first call and remembers the outcome until DialogScript_Reset. A taken line is
 * raw text; DialogScript_Parse turns it into an answer and DialogScript_Fits checks that answer
 * against a dialog kind, both without touching the state.
 */
#include "Dialog/Dialog_Script.h"

#include <cstdlib>
#include <fstream>
#include <vector>

#include "Base/Base_Console.h"
#include "Support/Support_ShownText.h"

namespace {

struct ScriptState {
    bool loaded = false;
    bool active = false;
    std::vector<std::string> lines;
    size_t next = 0;
};

ScriptState s_script;

void LoadScript()
{
    s_script = ScriptState{};
    // Set before the early returns, so an unset variable or an unreadable file is not tried again
    // on each call.
    s_script.loaded = true;
    const char* path = std::getenv("CX_DIALOG_SCRIPT");
    if (path == nullptr || *path == '\0')
        return;
    // Set before the file is opened: with an unreadable file the script stays active but has no
    // lines, so DialogScript_Next returns nothing.
    s_script.active = true;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        DebugConsole.Output("CX_DIALOG_SCRIPT: %s cannot be read; every dialog answers as cancelled\n",
                            Support_ShownText(path).c_str());
        return;
    }
    std::string line;
    while (std::getline(in, line)) {
        // The file is opened in binary mode, so the CR of a CR LF ending has to be dropped here.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        s_script.lines.push_back(std::move(line));
    }
}

struct ButtonWord {
    const char* word;
    DialogButton button;
};
constexpr ButtonWord kButtonWords[] = {
    {"ok", DialogButton::Ok},
    {"cancel", DialogButton::Cancel},
    {"yes", DialogButton::Yes},
    {"no", DialogButton::No},
};

}  // namespace

bool DialogScript_Parse(std::string_view line, DialogScriptLine* parsed)
{
    // Collected in a local, so `parsed` stays untouched when the line is refused.
    DialogScriptLine result;
    std::string_view rest = line;
    constexpr std::string_view kAfter = "after ";
    if (rest.substr(0, kAfter.size()) == kAfter) {
        rest.remove_prefix(kAfter.size());
        size_t digits = 0;
        while (digits < rest.size() && rest[digits] >= '0' && rest[digits] <= '9')
            ++digits;
        // At most four digits: 0 to 9999 frames.
        if (digits == 0 || digits > 4 || digits >= rest.size() || rest[digits] != ' ')
            return false;
        result.afterFrames = 0;
        for (size_t i = 0; i < digits; ++i)
            result.afterFrames = result.afterFrames * 10 + (rest[i] - '0');
        // Drops the digits and the blank: "after 12 ok" leaves "ok", with afterFrames 12.
        rest.remove_prefix(digits + 1);
    }
    // Without a blank, `blank` is npos and the whole rest is the word. The match is exact, so "OK"
    // is refused.
    const size_t blank = rest.find(' ');
    const std::string_view word = rest.substr(0, blank);
    bool known = false;
    for (const ButtonWord& entry : kButtonWords) {
        if (word == entry.word) {
            result.button = entry.button;
            known = true;
        }
    }
    if (!known)
        return false;
    // "ok " with nothing after the blank still counts as having text, an empty one, and so differs
    // from plain "ok".
    if (blank != std::string_view::npos) {
        result.hasText = true;
        result.text = std::string(rest.substr(blank + 1));
    }
    *parsed = std::move(result);
    return true;
}

bool DialogScript_Fits(const DialogScriptLine& line, DialogKind kind)
{
    switch (kind) {
    case DialogKind::Message:
        return line.button == DialogButton::Ok && !line.hasText;
    case DialogKind::Question:
        return (line.button == DialogButton::Yes || line.button == DialogButton::No) && !line.hasText;
    case DialogKind::Input:
    case DialogKind::Login:
    case DialogKind::Open:
    case DialogKind::Save:
        return line.button == DialogButton::Ok || line.button == DialogButton::Cancel;
    }
    return false;
}

bool DialogScript_Active()
{
    if (!s_script.loaded)
        LoadScript();
    return s_script.active;
}

std::optional<DialogScriptTake> DialogScript_Next()
{
    if (!DialogScript_Active() || s_script.next >= s_script.lines.size())
        return std::nullopt;
    DialogScriptTake take;
    // Taken before the index moves on, so index 0 gives number 1.
    take.number = static_cast<int32_t>(s_script.next + 1);
    take.line = s_script.lines[s_script.next++];
    return take;
}

void DialogScript_Reset()
{
    s_script = ScriptState{};
}

const char* Dialog_ButtonWord(DialogButton button)
{
    for (const ButtonWord& entry : kButtonWords) {
        if (entry.button == button)
            return entry.word;
    }
    return "none";
}

const char* Dialog_KindWord(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Message:
        return "message";
    case DialogKind::Question:
        return "question";
    case DialogKind::Input:
        return "input";
    case DialogKind::Login:
        return "login";
    case DialogKind::Open:
        return "open";
    case DialogKind::Save:
        return "save";
    }
    return "dialog";
}

DialogButton Dialog_CancelAnswer(DialogKind kind)
{
    // A message has just the OK answer, so it cannot report Cancel.
    if (kind == DialogKind::Message)
        return DialogButton::Ok;
    return kind == DialogKind::Question ? DialogButton::No : DialogButton::Cancel;
}
