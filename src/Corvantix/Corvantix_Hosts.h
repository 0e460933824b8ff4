// The tables through which the lower layers reach up (the values' error report; the file layer's
// folders and picked paths; Base's window caption, full screen and textures; the script engine's
// resource names, constants, instances and end of the game; the world's step work, builtin
// registration, window, game change and exit; the dialog forms' drawing when the build has Dear
// ImGui), filled with this program's own functions. Every
// program and tool that runs engine code installs them all with this one call. The program's start
// installs them before anything else runs; installing them again puts back any other table.
#pragma once

void Corvantix_InstallHosts();
