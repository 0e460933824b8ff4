// The vertex format builtins: a format is begun, given its elements in order and ended, which
// answers its id (the id of the format with the same elements when one was ended before) and
// makes its device layout the first time. Their errors are not fatal.
#include "Function/Function_Vertex.h"

#include "Buffer/Buffer_VertexFormat.h"
#include "Code/Code_Error.h"
#include "Function/Function_Args.h"
#include "Graphics/Graphics_Interface.h"

#include <string>

namespace {

void ReportFormat(const char* name, const char* message)
{
    const std::string text = std::string(name) + "(): " + message;
    Error_ShowAction(text.c_str(), false);
}

// Adds an element to the format being built, or reports why not.
void AddElement(const char* name, int32_t type, int32_t usage)
{
    switch (VertexFormat_AddElement(type, usage)) {
    case VERTEX_FORMAT_NOT_STARTED:
        ReportFormat(name, "haven't started a new format.");
        break;
    case VERTEX_FORMAT_FULL:
        ReportFormat(name, "Too many elements");
        break;
    default:
        break;
    }
}

// The element builtins without arguments.
void AddFixedElement(const char* name, int32_t argc, ScriptValue* result, int32_t type, int32_t usage)
{
    Function_SetReal(result, -1);
    if (argc != 0) {
        ReportFormat(name, "Illegal argument count");
        return;
    }
    AddElement(name, type, usage);
}

FUNCTION_BUILTIN(F_VertexFormatBegin)
{
    Function_SetReal(result, -1);
    if (argc != 0)
        ReportFormat("vertex_format_begin", "Illegal argument count");
    else if (VertexFormat_Begin() == VERTEX_FORMAT_STILL_BUILDING)
        ReportFormat("vertex_format_begin", "Can't start a new format, still creating another one.");
}

FUNCTION_BUILTIN(F_VertexFormatEnd)
{
    Function_SetReal(result, -1);
    if (argc != 0) {
        ReportFormat("vertex_format_end", "Illegal argument count");
        return;
    }
    VertexFormat* format = nullptr;
    switch (VertexFormat_End(format)) {
    case VERTEX_FORMAT_NOT_STARTED:
        ReportFormat("vertex_format_end", "Can't end format, you haven't started one yet.");
        return;
    case VERTEX_FORMAT_TABLE_FULL: {
        const std::string text = "Can't end format, the game has made " + std::to_string(VertexFormat_MostFormats()) +
                                 " different formats, the most there can be.";
        ReportFormat("vertex_format_end", text.c_str());
        return;
    }
    default:
        break;
    }
    // A format ended before with the same elements has its device layout already.
    if (format->declaration == 0)
        Graphics::CreateVertexDeclaration(format);
    Function_SetReal(result, format->id);
}

FUNCTION_BUILTIN(F_VertexFormatAddPosition)
{
    AddFixedElement("vertex_format_add_position", argc, result, 2, 1);
}

FUNCTION_BUILTIN(F_VertexFormatAddPosition3d)
{
    AddFixedElement("vertex_format_add_position_3d", argc, result, 3, 1);
}

FUNCTION_BUILTIN(F_VertexFormatAddColour)
{
    AddFixedElement("vertex_format_add_colour", argc, result, 5, 2);
}

FUNCTION_BUILTIN(F_VertexFormatAddNormal)
{
    AddFixedElement("vertex_format_add_normal", argc, result, 3, 3);
}

FUNCTION_BUILTIN(F_VertexFormatAddTextcoord)
{
    AddFixedElement("vertex_format_add_textcoord", argc, result, 2, 4);
}

// Arguments that are not reals are reported and read as 0, which the type check then refuses.
FUNCTION_BUILTIN(F_VertexFormatAddCustom)
{
    constexpr const char* kName = "vertex_format_add_custom";
    Function_SetReal(result, -1);
    if (argc != 2) {
        ReportFormat(kName, "Illegal argument count");
        return;
    }
    if (args[0].Kind() != VALUE_REAL || args[1].Kind() != VALUE_REAL)
        ReportFormat(kName, "incorrect formats.");
    const int32_t type = args[0].Kind() == VALUE_REAL ? Function_TruncInt32(args[0].real) : 0;
    const int32_t usage = args[1].Kind() == VALUE_REAL ? Function_TruncInt32(args[1].real) : 0;
    if (type < 1 || type > 6) {
        ReportFormat(kName, "illegal types");
        return;
    }
    if (usage < 1 || usage > 14) {
        ReportFormat(kName, "illegal usage");
        return;
    }
    AddElement(kName, type, usage);
}

}  // namespace

void VertexFormat_RegisterFunctions()
{
    Code_Function_Add("vertex_format_begin", F_VertexFormatBegin, 0);
    Code_Function_Add("vertex_format_end", F_VertexFormatEnd, 0);
    Code_Function_Add("vertex_format_add_position", F_VertexFormatAddPosition, 0);
    Code_Function_Add("vertex_format_add_position_3d", F_VertexFormatAddPosition3d, 0);
    Code_Function_Add("vertex_format_add_colour", F_VertexFormatAddColour, 0);
    Code_Function_Add("vertex_format_add_normal", F_VertexFormatAddNormal, 0);
    Code_Function_Add("vertex_format_add_textcoord", F_VertexFormatAddTextcoord, 0);
    Code_Function_Add("vertex_format_add_custom", F_VertexFormatAddCustom, 2);
}
