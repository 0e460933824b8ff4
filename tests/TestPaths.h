// Where the tests find the built programs and the fixture games. The paths come from the build
// (one generated source file), so no other test file is compiled with a folder in its flags.
#pragma once

const char* TestPath_Runner();
const char* TestPath_Veldora();
const char* TestPath_Packgame();
const char* TestPath_DebugClient();
const char* TestPath_Fixtures();
const char* TestPath_Builtinref();
// The stand-in Steam libraries (libsteam_api.so), the second lacking one entry point.
const char* TestPath_FakeSteam();
const char* TestPath_FakeSteamLacking();
// The native library of the extension tests (extcalc.so).
const char* TestPath_ExtensionLibrary();
