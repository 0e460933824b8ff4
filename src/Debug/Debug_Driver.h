// The debugger's table for the socket of Services/Debug.h: the profiler, the local debug form (when
// the build has Dear ImGui) and the machine-side helpers, with the remote link's entries kept as the
// stand-in's. The runner installs it at start.
#pragma once

#include "Services/Debug.h"

const DebugDriver* Debug_Driver();
