/*
 * Runs the start-up registrars of the builtin function families from one fixed table.
 * InitCVLFunctions goes through it from top to bottom, printing each family's label before its
 * registrars run, so the last label on the console shows how far start-up came.
 */
#include "Runner/Runner_Functions.h"

#include "Base/Base_Console.h"
#include "Buffer/Buffer_Functions.h"
#include "IO/Gamepad_Class.h"
#include "Run/Score_Main.h"
#include "Services/DataWorld.h"
#include "Services/Debug.h"
#include "Services/Graphics.h"
#include "Services/Media.h"

namespace {

using Registrar = void (*)();

// One label and the registrars that run after it, in order.
struct FunctionFamily {
    const char* label;
    // Slots a row does not fill are nullptr, so a family may have one to four registrars; a fifth
    // needs a larger array.
    Registrar registrars[4];
};

// The vertex builtins and the vertex formats register here once they exist.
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
    {"Physics..", {InitPhysicsFunctions}},
    {"Gamepad..", {InitGamepadFunctions, Gamepad_Init}},
    {"Buffers..", {Buffer_RegisterFunctions}},
    {"Networking..", {InitNetworkFunctions}},
    {"Shaders..", {InitShaderFunctions, InitSteamFunctions, InitPushFunctions}},
    {"Zuka..", {InitZukaFunctions, InitWin8Functions}},
};

}  // namespace

void InitCVLFunctions()
{
    for (const FunctionFamily& family : kFamilies) {
        DebugConsole.Output("%s", family.label);
        for (Registrar registrar : family.registrars) {
            // The "Gamepad.." row, for example, runs InitGamepadFunctions, then Gamepad_Init, and
            // skips its two empty slots.
            if (registrar != nullptr)
                registrar();
        }
    }
    DebugConsole.Output("Fini\n");
}
