// The debugger's table for the socket of Services/Debug.h: the remote link, the profiler, the local
// debug form (when the build has Dear ImGui) and the machine-side helpers. The runner installs it
// at start.
#pragma once

#include "Services/Debug.h"

const DebugDriver* Debug_Driver();
