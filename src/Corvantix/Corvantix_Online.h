// The program's table of the online services: Steam and the in-app purchase store.
#pragma once

#include "Services/Online.h"

const OnlineDriver* Online_Driver();
