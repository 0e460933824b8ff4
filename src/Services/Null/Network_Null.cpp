// The stand-in of networking: no socket exists and the family registers nothing.
#include "Services/Network.h"

namespace {

void NoNetworkCall() {}

constexpr NetworkDriver kNoNetwork = {NoNetworkCall, NoNetworkCall, NoNetworkCall};

}  // namespace

CSocket<NetworkDriver> g_NetworkDriver(&kNoNetwork);
