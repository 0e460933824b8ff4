// The stand-in of the online services: no Steam, no store, and no builtin family registers anything.
#include "Services/Online.h"

namespace {

void NoOnlineCall() {}

constexpr OnlineDriver kNoOnline = {NoOnlineCall, NoOnlineCall, NoOnlineCall, NoOnlineCall};

}  // namespace

CSocket<OnlineDriver> g_OnlineDriver(&kNoOnline);
