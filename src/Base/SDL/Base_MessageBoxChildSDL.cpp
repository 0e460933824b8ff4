#include "Base/SDL/Base_MessageBoxChildSDL.h"

#include "Base/Base_MessageBox.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

// After the helper's word come the box's flags, title and text, then three words a button: its
// flags, id and text.
constexpr int kFixedWords = 5;
constexpr int kButtonWords = 3;
constexpr int kMostButtons = 8;

// The helper's answer when no box could be shown.
constexpr int kNotShown = -2;

bool ReadNumber(const char* text, long* value)
{
    char* rest = nullptr;
    *value = std::strtol(text, &rest, 10);
    return rest != text && *rest == '\0';
}

}  // namespace

ModalChildOutcome MessageBox_ShowInChild(const SDL_MessageBoxData& box, int* pressed, bool (*keepWaiting)())
{
    if (box.numbuttons < 0 || box.numbuttons > kMostButtons || (box.numbuttons > 0 && box.buttons == nullptr))
        return MODAL_CHILD_FAILED;
    std::vector<std::string> arguments = {Support_OwnProgram(), kMessageBoxHelperWord, std::to_string(box.flags),
                                          box.title != nullptr ? box.title : "",
                                          box.message != nullptr ? box.message : ""};
    for (int i = 0; i < box.numbuttons; ++i) {
        const SDL_MessageBoxButtonData& button = box.buttons[i];
        arguments.push_back(std::to_string(button.flags));
        arguments.push_back(std::to_string(button.buttonid));
        arguments.push_back(button.text != nullptr ? button.text : "");
    }
    int answer = kMessageBoxClosed;
    const ModalChildOutcome outcome = Support_RunModalProgram(Support_OwnProgram(), arguments, &answer, keepWaiting);
    if (outcome != MODAL_CHILD_ANSWERED)
        return outcome;
    if (answer == kNotShown)
        return MODAL_CHILD_FAILED;
    *pressed = answer;
    return outcome;
}

int MessageBox_HelperMain(int argc, char** argv)
{
    long flags = 0;
    const int buttonCount = (argc - kFixedWords) / kButtonWords;
    if (argv == nullptr || argc < kFixedWords || (argc - kFixedWords) % kButtonWords != 0 ||
        buttonCount > kMostButtons || !ReadNumber(argv[2], &flags))
        return 2;
    SDL_MessageBoxButtonData buttons[kMostButtons]{};
    for (int i = 0; i < buttonCount; ++i) {
        char** words = argv + kFixedWords + i * kButtonWords;
        long buttonFlags = 0;
        long id = 0;
        if (!ReadNumber(words[0], &buttonFlags) || !ReadNumber(words[1], &id))
            return 2;
        buttons[i] = {static_cast<Uint32>(buttonFlags), static_cast<int>(id), words[2]};
    }
    SDL_MessageBoxData box{};
    box.flags = static_cast<Uint32>(flags);
    box.window = nullptr;
    box.title = argv[3];
    box.message = argv[4];
    box.numbuttons = buttonCount;
    box.buttons = buttons;
    int pressed = kMessageBoxClosed;
    const int answer = SDL_ShowMessageBox(&box, &pressed) == 0 ? pressed : kNotShown;
    const std::string line = std::to_string(answer) + "\n";
    const bool written = write(MODAL_CHILD_ANSWER_FD, line.data(), line.size()) == static_cast<ssize_t>(line.size());
    // Nothing of the program's own start is to be undone: its exit handlers are left out.
    _exit(written ? 0 : 1);
}
