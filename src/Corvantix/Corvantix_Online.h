// The online services' table: Steam's frame, shutdown and builtin family, and the delivery of the
// store's events.
#pragma once

#include "Services/Online.h"

const OnlineDriver* Online_Driver();
