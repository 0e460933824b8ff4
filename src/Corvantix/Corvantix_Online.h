// The online services' table: Steam's frame, shutdown and builtin family.
#pragma once

#include "Services/Online.h"

const OnlineDriver* Online_Driver();
