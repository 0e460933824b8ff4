// The report of a run-time error: where it happened, the message and the script call stack. The
// names of code units, objects, rooms, time lines and shaders come from the data file and are shown
// as user text (Support_ShownText.h); the message and the code's lines are the game's own.
#include <cctype>
#include <string>

#include "Base/Base_Console.h"
#include "Code/Code_Error.h"
#include "Code/Code_ErrorStack.h"
#include "Code/Code_ErrorText.h"
#include "Script/Script_Host.h"
#include "Services/Shader.h"
#include "Script/Script_Object.h"
#include "Support/Support_ShownText.h"
#include "Variable/Variable_Main.h"

namespace {

// Reports longer than this are cut (at a character boundary).
constexpr size_t kReportLimit = 32 * 1024 - 1;
constexpr size_t kReportRuleLength = 92;
// Names of object event code carry the event's number at their end.
constexpr char kObjectCodePrefix[] = "cvl_Object";

// Stays null until a provider is registered; reports then lack a script position and a call stack.
ErrorVMStateProvider g_vmStateProvider = nullptr;

std::string Rule(char c)
{
    return std::string(kReportRuleLength, c) + "\n";
}

// The number at the end of the name of object event code replaces the action number.
void TakeActionNumberFromName(const std::string& name, int32_t& actionNumber)
{
    // The size of the prefix array counts its terminating zero, hence the minus one. A name
    // shorter than the prefix does not match either.
    if (name.compare(0, sizeof kObjectCodePrefix - 1, kObjectCodePrefix) != 0)
        return;
    // Walks back over the trailing digits: for "cvl_Object_12" it stops at index 11, and the loop
    // below builds 1, then 12. A name without digits at its end leaves actionNumber as it was.
    size_t digits = name.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(name[digits - 1])) != 0)
        --digits;
    // At most 9 digits keep the number within an int32.
    if (digits == name.size() || name.size() - digits > 9)
        return;
    int32_t number = 0;
    for (size_t i = digits; i < name.size(); ++i)
        number = number * 10 + (name[i] - '0');
    actionNumber = number;
}

// Starts with the running code's own place, then walks the frames outwards until callDepth, the
// end of the vector or a frame without code, whichever comes first. A frame with a line table also
// overwrites actionNumber when its name carries a number, so of several matching frames the
// outermost one decides.
std::string CallStackText(const ErrorVMState& vm, int32_t& actionNumber)
{
    std::string text = Rule('-');
    text += Error_FormatText("stack frame is\n%s (line %d)\n", Support_ShownText(vm.current.name).c_str(),
                             vm.current.line);
    const size_t depth = static_cast<size_t>(vm.callDepth);
    for (size_t i = 0; i < depth && i < vm.frames.size(); ++i) {
        const ErrorCodePlace& frame = vm.frames[i];
        if (!frame.hasCode)
            break;
        if (frame.hasLineTable) {
            TakeActionNumberFromName(frame.name, actionNumber);
            text += Error_FormatText("called from - %s (line %d) - %s\n", Support_ShownText(frame.name).c_str(),
                                     frame.line, frame.lineText.c_str());
        } else {
            text += Support_ShownText(frame.name) + "\n";
        }
    }
    return text;
}

// The first case that fits picks the wording: a shader error, which ignores the prefix and has its
// own lead; a place set in the event, worded by room or by instance; a time line step; otherwise
// an object event. Only the last two print actionNumber.
std::string ReportHeader(const char* prefix, int32_t actionNumber, const char* message)
{
    const CurrentEventState& event = g_CurrentEvent;
    if (event.type == EVENT_TYPE_SHADER) {
        const char* shader = g_ShaderDriver->errorShaderName();
        const char* lead = g_ShaderDriver->isErrorShaderFragment()
                               ? "FATAL ERROR in Fragment Shader compilation\n\nShaderName: "
                               : "FATAL ERROR in Vertex Shader compilation\n\nShaderName: ";
        return lead + Error_FormatText("%s\n\n\n%s\n", Support_ShownText(shader).c_str(), message);
    }
    if (event.place != nullptr) {
        const CurrentPlace& place = *event.place;
        if (place.room != nullptr)
            return Error_FormatText("%sERROR in\n%s\nof room %s:\n\n\n%s", prefix, place.what,
                                    Support_ShownText(place.room).c_str(), message);
        return Error_FormatText("%sERROR in\n%s\nof instance %d\nfor object %s:\n\n\n%s", prefix, place.what,
                                place.instance, Support_ShownText(g_ScriptWorld->objectName(place.object)).c_str(),
                                message);
    }
    if (event.type == EVENT_TYPE_TIMELINE)
        return Error_FormatText("%sERROR in\naction number %d\nat time step%d\nof time line %s:\n\n\n%s", prefix,
                                actionNumber, event.number,
                                Support_ShownText(g_ScriptWorld->timelineName(event.object)).c_str(), message);
    return Error_FormatText("%sERROR in\naction number %d\nof %s\nfor object %s:\n\n\n%s", prefix, actionNumber,
                            g_ScriptWorld->eventName(event.type, event.number),
                            Support_ShownText(g_ScriptWorld->objectName(event.object)).c_str(), message);
}

// Cuts the text to the limit without splitting a UTF-8 character.
void CutToLimit(std::string& text)
{
    if (text.size() <= kReportLimit)
        return;
    size_t end = kReportLimit;
    // UTF-8 continuation bytes have the form 10xxxxxx. If the first byte to be cut is one, the end
    // moves back to the character's lead byte, which is cut too. A three-byte character starting
    // at 32766 thus leaves 32766 bytes instead of 32767.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    text.resize(end);
}

void DumpVariables(const char* title, const CVariableList* list)
{
    // Without variables the title is left out as well.
    if (list == nullptr || list->Count() == 0)
        return;
    OutputConsole.Output("%s%s", Rule('-').c_str(), title);
    list->Print(&OutputConsole);
}

}  // namespace

void Error_SetVMStateProvider(ErrorVMStateProvider provider)
{
    g_vmStateProvider = provider;
}

void Error_ShowAction(const char* message, bool fatal)
{
    if (message == nullptr)
        message = "";
    // Comes before the snapshot and the report, so an error held for a watch costs neither and
    // shows nothing.
    if (g_WatchHoldsErrors) {
        Error_RaiseWatchError(message);
        return;
    }
    // The snapshot is read only when running is true, that is, when a provider is registered and
    // says that code runs. Otherwise the report is the header between its rules, and just the
    // global variables are dumped.
    ErrorVMState vm;
    const bool running = g_vmStateProvider != nullptr && g_vmStateProvider(&vm);

    // The event's action index is shown one higher, so index 0 reads as action number 1. A number
    // taken from a code name replaces this value and is printed as it stands.
    int32_t actionNumber = g_CurrentEvent.action + 1;
    if (running && vm.current.hasLineTable)
        TakeActionNumberFromName(vm.current.name, actionNumber);
    // Must run before ReportHeader although its text goes last, because the walk may change the
    // action number that the header prints. If the running code's name ends in 2 and an outer
    // frame's in 5, the header says 5.
    const std::string callStack = running && vm.callDepth > 0 ? CallStackText(vm, actionNumber) : std::string();

    std::string report = Rule('#');
    report += ReportHeader(fatal ? "FATAL " : "", actionNumber, message) + "\n";
    if (running) {
        if (vm.current.hasLineTable)
            report += Error_FormatText(" at %s (line %d) - %s\n", Support_ShownText(vm.current.name).c_str(),
                                       vm.current.line, vm.current.lineText.c_str());
        else
            report += "at " + Support_ShownText(vm.current.name) + "\n";
    }
    report += Rule('#');
    report += callStack;
    // The call stack stands last, so an overlong report loses its outermost callers first and
    // keeps the message as long as that fits.
    CutToLimit(report);

    // Returns even for a fatal error, since the end of the game is only requested there, so the
    // dumps below still run.
    Error_Show(report.c_str(), fatal);

    if (running) {
        DumpVariables("Local Variables : \n", vm.locals);
        DumpVariables("Self Variables : \n", Instance_VariablesOf(vm.self));
    }
    DumpVariables("Global Variables : \n", Variable_Globals());
}
