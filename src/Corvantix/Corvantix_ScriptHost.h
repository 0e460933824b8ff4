// The program's start installs what the script engine asks of the world (Script/Script_Host.h)
// and the script engine's report of the values' run-time errors (Value/Value_Errors.h).
// Called by Corvantix_InstallHosts (Corvantix_Hosts.h), which installs every table at once.
#pragma once

void Corvantix_InstallScriptHost();
