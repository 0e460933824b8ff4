// Event keys of game.json that give a name where the engine wants a number answer with the number
// to write (every key of docs/events.md's key table, the mouse and other events), and misspelt
// event types and keys get the name meant.
#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "Support/SupportTestFolder.h"
#include "TestPaths.h"
#include "packgame/Pack_Context.h"
#include "packgame/Pack_Events.h"
#include "packgame/Pack_Game.h"

namespace {

using namespace packgame;

// The error packgame records for one event key of objects[0] ("" when the key parses).
std::string EventKeyError(const std::string& key)
{
    CPackContext ctx(".");
    SPackEventId id;
    Pack_ParseEventKey(ctx, "objects[0].events", key, id);
    return ctx.Error();
}

struct SDocumentedKey {
    std::string constant;
    int number;
};

// The numbers of a cell of the key table: "16, 17, 18" as listed, "96 to 105" counted out.
std::vector<int> CellNumbers(const std::string& cell)
{
    std::vector<int> numbers;
    static const std::regex number("[0-9]+");
    for (std::sregex_iterator it(cell.begin(), cell.end(), number), end; it != end; ++it)
        numbers.push_back(std::stoi(it->str()));
    if (cell.find(" to ") != std::string::npos && numbers.size() == 2) {
        const int last = numbers[1];
        numbers.pop_back();
        while (numbers.back() < last)
            numbers.push_back(numbers.back() + 1);
    }
    return numbers;
}

// The constants of a cell: "`vk_left`, `vk_up`" as listed, "`vk_f1` ... `vk_f12`" counted out.
std::vector<std::string> CellConstants(const std::string& cell)
{
    std::vector<std::string> names;
    static const std::regex constant("`(vk_[a-z]+)([0-9]*)`");
    std::vector<std::smatch> found;
    for (std::sregex_iterator it(cell.begin(), cell.end(), constant), end; it != end; ++it)
        found.push_back(*it);
    if (cell.find("...") != std::string::npos && found.size() == 2) {
        for (int n = std::stoi(found[0][2].str()); n <= std::stoi(found[1][2].str()); ++n)
            names.push_back(found[0][1].str() + std::to_string(n));
        return names;
    }
    for (const std::smatch& match : found)
        names.push_back(match[0].str().substr(1, match[0].length() - 2));
    return names;
}

// Every constant of the key table of docs/events.md with the number its row gives: a row of one
// number gives it to each of its constants; otherwise they pair in order.
std::vector<SDocumentedKey> DocumentedKeys()
{
    std::ifstream in(std::string(TestPath_Fixtures()) + "/../../docs/events.md");
    std::vector<SDocumentedKey> keys;
    bool inTable = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0)
            inTable = line == "## Key numbers";
        if (!inTable || line.rfind("| ", 0) != 0)
            continue;
        std::vector<std::string> cells;
        std::stringstream row(line);
        for (std::string cell; std::getline(row, cell, '|');)
            cells.push_back(cell);
        if (cells.size() < 4)
            continue;
        const std::vector<int> numbers = CellNumbers(cells[2]);
        const std::vector<std::string> constants = CellConstants(cells[3]);
        const bool paired = numbers.size() == 1 || numbers.size() == constants.size();
        EXPECT_TRUE(constants.empty() || paired) << line;
        for (size_t i = 0; i < constants.size() && paired; ++i)
            keys.push_back({constants[i], numbers[numbers.size() == 1 ? 0 : i]});
    }
    return keys;
}

std::string Upper(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// Each constant of the docs' key table, as written and without its "vk_" in capitals ("LEFT"),
// given as a key event's subtype, is answered with its number.
TEST(PackEventNames, EveryKeyOfTheDocsTableIsAnsweredWithItsNumber)
{
    const std::vector<SDocumentedKey> keys = DocumentedKeys();
    ASSERT_GE(keys.size(), 50u);
    for (const SDocumentedKey& key : keys) {
        const std::string number = std::to_string(key.number);
        for (const std::string& given : {key.constant, Upper(key.constant.substr(3))}) {
            for (const char* type : {"keyboard", "keypress", "keyrelease"}) {
                const std::string event = std::string(type) + ":" + given;
                EXPECT_EQ("game.json: objects[0].events: event '" + event +
                              "': keys are numbers, not names: " + key.constant + " is " + number + ", as '" + type +
                              ":" + number + "' (the key numbers are listed in docs/events.md)",
                          EventKeyError(event));
            }
        }
    }
}

// Each key of the docs' key table by the name its first column gives it, where no vk_ constant
// spells that name ("Ctrl", "Caps Lock", a key of the keypad, a punctuation key), is answered
// with its number: by its constant when one holds the number, else by the name.
TEST(PackEventNames, EveryKeyNameOfTheDocsTableIsAnsweredWithItsNumber)
{
    const struct {
        const char* given;
        const char* answer;
    } cases[] = {
        {"no key", "vk_nokey is 0"},
        {"any key", "vk_anykey is 1"},
        {"keypad Enter", "vk_enter is 13"},
        {"Ctrl", "vk_control is 17"},
        {"Caps Lock", "Caps Lock is 20"},
        {"capslock", "Caps Lock is 20"},
        {"CAPS_LOCK", "Caps Lock is 20"},
        {"Left arrow", "vk_left is 37"},
        {"Down arrow", "vk_down is 40"},
        {"Print Screen", "vk_printscreen is 44"},
        {"left Windows key", "left Windows key is 91"},
        {"right Windows key", "right Windows key is 92"},
        {"menu key", "menu key is 93"},
        {"keypad 0", "vk_numpad0 is 96"},
        {"keypad 9", "vk_numpad9 is 105"},
        {"keypad *", "vk_multiply is 106"},
        {"keypad +", "vk_add is 107"},
        {"keypad -", "vk_subtract is 109"},
        {"keypad .", "vk_decimal is 110"},
        {"keypad /", "vk_divide is 111"},
        {"Num Lock", "Num Lock is 144"},
        {"Scroll Lock", "Scroll Lock is 145"},
        {"left Shift", "vk_lshift is 160"},
        {"right Shift", "vk_rshift is 161"},
        {"left Ctrl", "vk_lcontrol is 162"},
        {"right Ctrl", "vk_rcontrol is 163"},
        {"left Alt", "vk_lalt is 164"},
        {"right Alt", "vk_ralt is 165"},
        {";", "';' is 186"},
        {"=", "'=' is 187"},
        {",", "',' is 188"},
        {"-", "'-' is 189"},
        {".", "'.' is 190"},
        {"/", "'/' is 191"},
        {"`", "'`' is 192"},
        {"[", "'[' is 219"},
        {"\\", "'\\' is 220"},
        {"]", "']' is 221"},
        {"'", "''' is 222"},
    };
    for (const auto& c : cases) {
        const std::string answer = c.answer;
        const std::string number = answer.substr(answer.rfind(' ') + 1);
        const std::string event = std::string("keypress:") + c.given;
        EXPECT_EQ("game.json: objects[0].events: event '" + event + "': keys are numbers, not names: " + answer +
                      ", as 'keypress:" + number + "' (the key numbers are listed in docs/events.md)",
                  EventKeyError(event));
    }
    // What names no key stays a bad subtype or a name without a number.
    EXPECT_NE(std::string::npos, EventKeyError("keypress:-1").find("bad subtype '-1'"));
    EXPECT_NE(std::string::npos, EventKeyError("keypress:keypad").find("keys are numbers, not names (the key"));
    EXPECT_NE(std::string::npos, EventKeyError("keypress:keypad 10").find("keys are numbers, not names (the key"));
    EXPECT_EQ("", EventKeyError("keypress:5"));
}

// Each other event of the docs' table, by the name the table gives it ("Room Start", "User Defined
// 3", "Outside View 2"), is answered with its number.
TEST(PackEventNames, EveryOtherEventOfTheDocsTableIsAnsweredWithItsNumber)
{
    std::ifstream in(std::string(TestPath_Fixtures()) + "/../../docs/events.md");
    size_t named = 0;
    bool inTable = false;
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("## ", 0) == 0)
            inTable = line == "## Other events (`other:N`)";
        std::smatch row;
        static const std::regex rowShape(
            R"(^\| ([0-9]+)(?: to ([0-9]+))? \| ([A-Za-z -]*[A-Za-z])( 0 to [0-9]+)? *[:,(|].*)");
        if (!inTable || !std::regex_match(line, row, rowShape))
            continue;
        const int first = std::stoi(row[1].str());
        const int last = row[2].matched ? std::stoi(row[2].str()) : first;
        const std::string name = row[3].str();
        for (int number = first; number <= last; ++number) {
            const std::string given = row[4].matched ? name + " " + std::to_string(number - first) : name;
            const std::string answer = " is " + std::to_string(number) + ", as 'other:" + std::to_string(number) + "'";
            const std::string error = EventKeyError("other:" + given);
            EXPECT_NE(error.find(answer), std::string::npos) << given << ": " << error;
            ++named;
        }
    }
    EXPECT_GE(named, 40u);
}

// Names where numbers belong, and misspelt names, as a new user writes them: the error says what
// to write.
TEST(PackEventNames, NamesAndMisspeltNamesAreAnsweredWithWhatToWrite)
{
    const auto object = [](const std::string& events) {
        return R"({"objects": [{"name": "o", "events": {)" + events + R"(}}], "rooms": [{"name": "r0"}]})";
    };
    const struct {
        std::string gameJson;
        const char* error;
    } cases[] = {
        {object(R"("keyboard:LEFT": "")"),
         "game.json: objects[0].events: event 'keyboard:LEFT': keys are numbers, not names: vk_left is 37, as "
         "'keyboard:37' (the key numbers are listed in docs/events.md)"},
        {object(R"("keyboard:vk_left": "")"), "event 'keyboard:vk_left': keys are numbers, not names: vk_left is 37, "
                                              "as 'keyboard:37'"},
        {object(R"("keypress:Space": "")"), "event 'keypress:Space': keys are numbers, not names: vk_space is 32, "
                                            "as 'keypress:32'"},
        {object(R"("keypress:enter": "")"), "vk_enter is 13, as 'keypress:13'"},
        {object(R"("keypress:F1": "")"), "vk_f1 is 112, as 'keypress:112'"},
        {object(R"("keyrelease:Page Up": "")"), "vk_pageup is 33, as 'keyrelease:33'"},
        {object(R"("keypress:A": "")"), "keys are numbers, not names: A is 65, as 'keypress:65'"},
        {object(R"("keypress:Hyper": "")"),
         "event 'keypress:Hyper': keys are numbers, not names (the key numbers are listed in docs/events.md)"},
        {object(R"("other:room_start": "")"),
         "game.json: objects[0].events: event 'other:room_start': other events are numbers, not names: "
         "ev_room_start is 4, as 'other:4' (the other events are listed in docs/events.md)"},
        {object(R"("other:ev_user3": "")"), "ev_user3 is 13, as 'other:13'"},
        {object(R"("other:Animation End": "")"), "ev_animation_end is 7, as 'other:7'"},
        // No constant holds these numbers: the answer names the event as the docs' table does.
        {object(R"("other:outside_view_2": "")"), "not names: Outside View 2 is 42, as 'other:42'"},
        {object(R"("other:Animation Update": "")"), "not names: Animation Update is 58, as 'other:58'"},
        // An event of the mouse over the instance never runs for one without a sprite: the one of
        // anywhere in the room is named too.
        {object(R"("mouse:left": "")"),
         "event 'mouse:left': mouse events are numbers, not names: ev_left_button is 0, as 'mouse:0', which runs "
         "only while the mouse is over the instance's sprite or mask (never for an instance without one); anywhere "
         "in the room, ev_global_left_button is 50, as 'mouse:50' (the mouse events are listed in docs/events.md)"},
        {object(R"("mouse:right_release": "")"),
         "ev_right_release is 8, as 'mouse:8', which runs only while the mouse is over the instance's sprite or mask "
         "(never for an instance without one); anywhere in the room, ev_global_right_release is 57, as 'mouse:57' ("},
        {object(R"("mouse:global_left": "")"),
         "not names: ev_global_left_button is 50, as 'mouse:50' (the mouse events are listed in docs/events.md)"},
        {object(R"("mouse:mouse_enter": "")"),
         "not names: ev_mouse_enter is 10, as 'mouse:10' (the mouse events are listed in docs/events.md)"},
        // Misspelt and shortened names get the name of the table they most likely mean.
        {object(R"("keyboard:lft": "")"),
         "event 'keyboard:lft': keys are numbers, not names; did you mean vk_left? vk_left is 37, as 'keyboard:37' "
         "(the key numbers are listed in docs/events.md)"},
        {object(R"("keypress:Spcae": "")"), "not names; did you mean vk_space? vk_space is 32, as 'keypress:32' ("},
        {object(R"("keypress:esc": "")"), "not names; did you mean vk_escape? vk_escape is 27, as 'keypress:27' ("},
        {object(R"("keyrelease:Caps Lok": "")"),
         "not names; did you mean Caps Lock? Caps Lock is 20, as 'keyrelease:20' ("},
        {object(R"("mouse:leftt": "")"),
         "event 'mouse:leftt': mouse events are numbers, not names; did you mean ev_left_button? ev_left_button is 0, "
         "as 'mouse:0', which runs only while the mouse is over the instance's sprite or mask (never for an instance "
         "without one); anywhere in the room, ev_global_left_button is 50, as 'mouse:50' (the mouse events"},
        {object(R"("other:roomstart": "")"),
         "event 'other:roomstart': other events are numbers, not names; did you mean ev_room_start? ev_room_start is "
         "4, as 'other:4' (the other events are listed in docs/events.md)"},
        {object(R"("other:Animaton Update": "")"),
         "not names; did you mean Animation Update? Animation Update is 58, as 'other:58' ("},
        {object(R"("mouse:mouse_wheel_up": "")"), "ev_mouse_wheel_up is 60, as 'mouse:60'"},
        {object(R"("mouse:wheel": "")"),
         "event 'mouse:wheel': mouse events are numbers, not names (the mouse events are listed in docs/events.md)"},
        {object(R"("step_start": "")"), "unknown event type 'step_start'; did you mean step_begin?"},
        {object(R"("draw_gui": "")"), "unknown event type 'draw_gui'; did you mean draw:64?"},
        {object(R"("draw_gui_end": "")"), "unknown event type 'draw_gui_end'; did you mean draw:75?"},
        {object(R"("pre_draw": "")"), "unknown event type 'pre_draw'; did you mean draw:76?"},
        {object(R"("destory": "")"), "unknown event type 'destory'; did you mean destroy?"},
        {R"({"rooms": [{"name": "r0", "widht": 64}]})",
         "game.json: rooms[0]: unknown key 'widht'; did you mean width?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.gameJson);
        CScratchFolder game;
        CScratchFolder out;
        CScratchFolder::WriteFile(game / "game.json", c.gameJson);
        SPackRequest request;
        request.gameDir = game.Path();
        request.outFile = out / "game.win";
        std::string error;
        EXPECT_FALSE(Pack_Game(request, error, nullptr));
        EXPECT_NE(std::string::npos, error.find(c.error)) << error;
    }
}

}  // namespace
