// The stand-in of networking and the online services: no socket or service exists and no builtin
// family registers anything.
#include "Services/Network.h"

namespace {

void NoNetworkCall() {}

constexpr NetworkDriver kNoNetwork = {NoNetworkCall, NoNetworkCall, NoNetworkCall, NoNetworkCall,
                                      NoNetworkCall, NoNetworkCall, NoNetworkCall};

}  // namespace

CSocket<NetworkDriver> g_NetworkDriver(&kNoNetwork);
