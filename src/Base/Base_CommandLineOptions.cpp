#include "Base/Base_CommandLineOptions.h"

CommandLineOptions g_Options;
