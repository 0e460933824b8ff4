/*
 * Carries a message box to another process and its answer back. The sending half packs the box
 * into one byte string, runs this program again as a helper and sorts the result into an outcome.
 * The receiving half, running in that helper, unpacks the string, shows the box through SDL and
 * writes the chosen id as a decimal line. The request has no tags, so both halves must keep the
 * same field order and the same limits.
 */
#include "Base/SDL/Base_MessageBoxChildSDL.h"

#include "Base/Base_MessageBox.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Sizes the helper's fixed arrays, so both halves check the button count against it before
// touching a button.
constexpr int kMostButtons = 8;
// The most bytes of one text of the box the helper takes.
constexpr uint32_t kMostTextBytes = uint32_t{64} << 20;

// The helper's answer when no box could be shown.
constexpr int kNotShown = -2;

// The request on the helper's socket, every number 32 bits little-endian and every text its byte
// count then its bytes: the box's flags, title and text, the number of buttons, then each button's
// flags, id and text.
void AddText(std::string& request, const char* text)
{
    Support_HelperPutText(request, text != nullptr ? text : "");
}

bool ReadNumber(uint32_t* value)
{
    uint8_t bytes[4];
    if (!Support_HelperRead(bytes, sizeof bytes))
        return false;
    *value = Support_HelperWordAt(bytes);
    return true;
}

bool ReadText(std::string* text)
{
    uint32_t size = 0;
    // The size is checked before the string grows, so a wrong count cannot ask for up to 4 GB.
    if (!ReadNumber(&size) || size > kMostTextBytes)
        return false;
    text->resize(size);
    return Support_HelperRead(text->data(), size);
}

}  // namespace

ModalHelperOutcome MessageBox_ShowInHelper(const SDL_MessageBoxData& box, int* pressed, bool (*keepWaiting)())
{
    if (box.numbuttons < 0 || box.numbuttons > kMostButtons || (box.numbuttons > 0 && box.buttons == nullptr))
        return MODAL_HELPER_FAILED;
    for (const char* text : {box.title, box.message})
        if (text != nullptr && std::strlen(text) > kMostTextBytes)
            return MODAL_HELPER_FAILED;
    std::string request;
    Support_HelperPutWord(request, box.flags);
    AddText(request, box.title);
    AddText(request, box.message);
    Support_HelperPutWord(request, static_cast<uint32_t>(box.numbuttons));
    for (int i = 0; i < box.numbuttons; ++i) {
        const SDL_MessageBoxButtonData& button = box.buttons[i];
        if (button.text != nullptr && std::strlen(button.text) > kMostTextBytes)
            return MODAL_HELPER_FAILED;
        Support_HelperPutWord(request, button.flags);
        // Ids travel as unsigned words and are cast back in the helper: -1 goes out as 0xFFFFFFFF
        // and returns as -1.
        Support_HelperPutWord(request, static_cast<uint32_t>(button.buttonid));
        AddText(request, button.text);
    }
    int answer = kMessageBoxClosed;
    const ModalHelperOutcome outcome =
        Support_RunModalHelper(Support_OwnProgram(), {Support_OwnProgram(), kMessageBoxHelperWord}, request, &answer, keepWaiting);
    if (outcome != MODAL_HELPER_ANSWERED)
        return outcome;
    // -2 is reserved for a box that failed to show, apart from -1 for a closed one, so no button
    // may use -2 as its id. *pressed stays untouched on every outcome but an answered one.
    if (answer == kNotShown)
        return MODAL_HELPER_FAILED;
    *pressed = answer;
    return outcome;
}

int MessageBox_HelperMain(int, char**)
{
    uint32_t flags = 0, buttonCount = 0;
    std::string title, message;
    if (!ReadNumber(&flags) || !ReadText(&title) || !ReadText(&message) || !ReadNumber(&buttonCount) ||
        buttonCount > kMostButtons)
        return 2;
    SDL_MessageBoxButtonData buttons[kMostButtons]{};
    // The buttons keep pointers into these strings, so they must live, unmoved, until the box has
    // closed.
    std::string buttonTexts[kMostButtons];
    for (uint32_t i = 0; i < buttonCount; ++i) {
        uint32_t buttonFlags = 0, id = 0;
        if (!ReadNumber(&buttonFlags) || !ReadNumber(&id) || !ReadText(&buttonTexts[i]))
            return 2;
        buttons[i] = {buttonFlags, static_cast<int>(id), buttonTexts[i].c_str()};
    }
    SDL_MessageBoxData box{};
    box.flags = flags;
    box.window = nullptr;
    box.title = title.c_str();
    box.message = message.c_str();
    box.numbuttons = static_cast<int>(buttonCount);
    box.buttons = buttons;
    int pressed = kMessageBoxClosed;
    const int answer = SDL_ShowMessageBox(&box, &pressed) == 0 ? pressed : kNotShown;
    const std::string line = std::to_string(answer) + "\n";
    return Support_HelperWrite(line.data(), line.size()) ? 0 : 1;
}
