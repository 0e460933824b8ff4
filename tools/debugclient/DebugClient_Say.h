// Every line debugclient prints on its standard output goes out here, with its control characters
// (of what the user typed or the game sent) shown as escapes so that none reaches the terminal as
// a command. A name or value shown in a line is cut short where the line is made
// (Support_ShownText).
#pragma once

#include <string>

void DebugClient_Say(const std::string& line);
// The same for the answer of a command: true, as the session goes on.
bool DebugClient_Answer(const std::string& line);
