/*
 * Registers the script builtins family by family from one ordered table, where a family's index is
 * its number. InitCVLFunctions registers the whole set and logs each label; the other functions
 * let a caller walk the same table by index. Both routes go through Runner_FunctionFamilyPresent,
 * so a family for compiled games is skipped in the runner.
 */
#include "Corvantix/Runner_Functions.h"

#include "Base/Base_Console.h"
#include "Function/Buffer_Functions.h"
#include "Code/Code_Compiled.h"
#include "DPlay/DPlay_Functions.h"
#include "IO/Gamepad_Class.h"
#include "Run/Score_Main.h"
#include "Function/Function_DataInterface.h"
#include "Function/Function_Push.h"
#include "Function/Function_Vertex.h"
#include "Services/Debug.h"
#include "Services/Network.h"
#include "Services/Online.h"
#include "Graphics/Graphics_Interface.h"
#include "Function/Function_MediaInterface.h"

namespace {

using Registrar = void (*)();

// One label and the registrars that run after it, in order. A family for the natively built game
// only is neither logged nor registered in the runner.
struct FunctionFamily {
    const char* label;
    // Unused slots are null and get skipped; a fifth registrar would not compile.
    Registrar registrars[4];
    bool compiledOnly = false;
};

// Order matters: it sets both the family numbers and the sequence in which registrars run.
constexpr FunctionFamily kFamilies[] = {
    {"HighScore..", {Score_Load}},
    {"Game..", {InitGameFunctions}},
    {"Math..", {InitMathFunctions}},
    {"Graphic..", {InitGraphicFunctions}},
    {"Action..", {InitActionFunctions}},
    {"File..", {InitFileFunctions}},
    {"Resource..", {InitResourceFunctions}},
    {"Interaction..", {InitInteractionFunctions}},
    {"3D..", {InitD3DFunctions}},
    {"Particle..", {InitParticleFunctions}},
    {"Misc..", {InitMiscFunctions}},
    {"DS..", {InitDataStructureFunctions}},
    {"Sound..", {InitSoundFunctions}},
    {DPLAY_FAMILY_LABEL, {InitMplayFunctions}, true},
    {"Physics..", {InitPhysicsFunctions}},
    {"Gamepad..", {InitGamepadFunctions, Gamepad_Init}},
    {"Buffers..", {Buffer_RegisterFunctions, Vertex_RegisterFunctions}},
    {"Networking..", {InitNetworkFunctions}},
    {"Shaders..", {InitShaderFunctions, VertexFormat_RegisterFunctions, InitSteamFunctions, InitPushFunctions}},
    {"Zuka..", {InitZukaFunctions, InitWin8Functions}},
};

constexpr int32_t kFamilyCount = static_cast<int32_t>(sizeof kFamilies / sizeof kFamilies[0]);

}  // namespace

bool Runner_FunctionFamilyPresent(int32_t family)
{
    // The range test comes first, so kFamilies is never read out of bounds: with 20 families, -1
    // and 20 answer false, while 13, the compiledOnly one, needs a compiled program.
    return family >= 0 && family < kFamilyCount &&
           (!kFamilies[family].compiledOnly || Code_GetCompiledProgram() != nullptr);
}

void InitCVLFunctions()
{
    for (int32_t family = 0; family < kFamilyCount; ++family) {
        if (!Runner_FunctionFamilyPresent(family))
            continue;
        // No newline here: the labels run together on one line, which "Fini" closes.
        DebugConsole.Output("%s", kFamilies[family].label);
        Runner_RegisterFunctionFamily(family);
    }
    DebugConsole.Output("Fini\n");
}

int32_t Runner_FunctionFamilyCount()
{
    // Counts absent families too, so a caller must still ask which are present.
    return kFamilyCount;
}

const char* Runner_FunctionFamilyLabel(int32_t family)
{
    // An absent family still has its label; only an index out of range gives null.
    return family >= 0 && family < kFamilyCount ? kFamilies[family].label : nullptr;
}

void Runner_RegisterFunctionFamily(int32_t family)
{
    if (!Runner_FunctionFamilyPresent(family))
        return;
    for (Registrar registrar : kFamilies[family].registrars) {
        if (registrar != nullptr)
            registrar();
    }
}
