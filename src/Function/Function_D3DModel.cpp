// The "3D.." model builtins: the table, the records scripts append, drawing, and the model text
// file. Every builtin ignores an id naming no model. Colours are rounded and kept as integers in
// their slots; the closed flag (true at 0.5) and the rounded step counts are kept as numbers.
#include "Base/Base_Console.h"
#include "Function/Function_D3D.h"
#include "Function/Function_GraphicsArgs.h"
#include "Graphics/Graphics_Model3D.h"
#include "LoadSave/LoadSave.h"
#include "Support/Support_ShownText.h"

namespace {

// Appends a record of `kind` from the arguments after the id: `count` values, the one at
// `colourSlot` (if any) a rounded colour, then `flagSlot` a flag and `stepSlot` a rounded count.
void AddRecord(const ScriptValue* args, int32_t kind, int32_t count, int32_t colourSlot = -1, int32_t flagSlot = -1,
               int32_t stepSlot = -1)
{
    float values[10] = {};
    for (int32_t i = 0; i < count; ++i) {
        const int32_t arg = i + 1;
        if (i == colourSlot)
            values[i] = Model3D_PackColour(Graphic_Int(args, arg));
        else if (i == flagSlot)
            values[i] = Graphic_Flag(args, arg) ? 1.0f : 0.0f;
        else if (i == stepSlot)
            values[i] = static_cast<float>(Graphic_Int(args, arg));
        else
            values[i] = Graphic_Float(args, arg);
    }
    Model3D_AddRecord(Graphic_Int(args, 0), kind, values, count);
}

// A model id and a file name, else the result -1.
bool FileArguments(ScriptValue* result, const ScriptValue* args, int32_t* id, const char** name)
{
    Function_SetReal(result, -1);
    *name = Function_TextOf(&args[1]);
    if (!Function_IsNumber(&args[0]) || *name == nullptr)
        return false;
    *id = Graphic_Int(args, 0);
    return true;
}

}  // namespace

FUNCTION_BUILTIN(F_D3dModelCreate)
{
    Function_SetReal(result, Model3D_Create());
}

FUNCTION_BUILTIN(F_D3dModelDestroy)
{
    Model3D_Destroy(Graphic_Int(args, 0));
}

FUNCTION_BUILTIN(F_D3dModelClear)
{
    Model3D_Clear(Graphic_Int(args, 0));
}

// 1 when the file was read as a model, 0 when it is missing or not a model file.
FUNCTION_BUILTIN(F_D3dModelLoad)
{
    int32_t id = 0;
    const char* name = nullptr;
    if (!FileArguments(result, args, &id, &name))
        return;
    if (!LoadSave_SaveFileExists(name) && !LoadSave_BundleFileExists(name)) {
        DebugConsole.Output("d3d_model_load - unable to find file %s\n", Support_ShownText(name).c_str());
        Function_SetReal(result, 0);
        return;
    }
    Function_SetFlag(result, Model3D_Load(id, name));
}

FUNCTION_BUILTIN(F_D3dModelSave)
{
    int32_t id = 0;
    const char* name = nullptr;
    if (!FileArguments(result, args, &id, &name))
        return;
    Function_SetFlag(result, Model3D_Save(id, name));
}

FUNCTION_BUILTIN(F_D3dModelDraw)
{
    const bool usable = Function_IsNumber(&args[4]) || args[4].Kind() == VALUE_PTR;
    const int64_t texture = Arg_GetPointerInt(&args[4], 5);
    if (usable)
        Model3D_Draw(Graphic_Int(args, 0), Graphic_Float(args, 1), Graphic_Float(args, 2), Graphic_Float(args, 3),
                     texture);
}

FUNCTION_BUILTIN(F_D3dModelPrimitiveBegin)
{
    const float kind = static_cast<float>(Graphic_Int(args, 1));
    Model3D_AddRecord(Graphic_Int(args, 0), 0, &kind, 1);
}

FUNCTION_BUILTIN(F_D3dModelPrimitiveEnd)
{
    Model3D_AddRecord(Graphic_Int(args, 0), 1, nullptr, 0);
}

FUNCTION_BUILTIN(F_D3dModelVertex)
{
    AddRecord(args, 2, 3);
}

FUNCTION_BUILTIN(F_D3dModelVertexColor)
{
    AddRecord(args, 3, 5, 3);
}

FUNCTION_BUILTIN(F_D3dModelVertexTexture)
{
    AddRecord(args, 4, 5);
}

FUNCTION_BUILTIN(F_D3dModelVertexTextureColor)
{
    AddRecord(args, 5, 7, 5);
}

FUNCTION_BUILTIN(F_D3dModelVertexNormal)
{
    AddRecord(args, 6, 6);
}

FUNCTION_BUILTIN(F_D3dModelVertexNormalColor)
{
    AddRecord(args, 7, 8, 6);
}

FUNCTION_BUILTIN(F_D3dModelVertexNormalTexture)
{
    AddRecord(args, 8, 8);
}

FUNCTION_BUILTIN(F_D3dModelVertexNormalTextureColor)
{
    AddRecord(args, 9, 10, 8);
}

FUNCTION_BUILTIN(F_D3dModelBlock)
{
    AddRecord(args, 10, 8);
}

FUNCTION_BUILTIN(F_D3dModelCylinder)
{
    AddRecord(args, 11, 10, -1, 8, 9);
}

FUNCTION_BUILTIN(F_D3dModelCone)
{
    AddRecord(args, 12, 10, -1, 8, 9);
}

FUNCTION_BUILTIN(F_D3dModelEllipsoid)
{
    AddRecord(args, 13, 9, -1, -1, 8);
}

FUNCTION_BUILTIN(F_D3dModelWall)
{
    AddRecord(args, 14, 8);
}

FUNCTION_BUILTIN(F_D3dModelFloor)
{
    AddRecord(args, 15, 8);
}
