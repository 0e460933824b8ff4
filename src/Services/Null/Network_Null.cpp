// The stand-in of networking and the online services: no socket or service exists and no builtin
// family registers anything.
#include "Services/Network.h"

namespace {

void Nothing() {}

constexpr NetworkDriver kNoNetwork = {Nothing, Nothing, Nothing, Nothing, Nothing,
                                      Nothing, Nothing, Nothing, Nothing, Nothing};

}  // namespace

CSocket<NetworkDriver> g_NetworkDriver(&kNoNetwork);
