/*
 * Ties the socket table's pass and shutdown to the builtins' registration in one constant table.
 */
#include "Networking/Networking_Driver.h"

#include "Function/Function_Network.h"
#include "Networking/Networking_Manager.h"

namespace {

constexpr NetworkDriver kSockets = {Networking_Process, Networking_Shutdown, Network_RegisterFunctions};

}  // namespace

const NetworkDriver* Networking_Driver()
{
    return &kSockets;
}
