// Networking's table for g_NetworkDriver: the step's pass over the socket table, its shutdown and
// the network builtins.
#pragma once

#include "Services/Network.h"

const NetworkDriver* Networking_Driver();
