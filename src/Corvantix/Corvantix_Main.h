// The program entry shared by the runner and the natively built game: the restart loop.
#pragma once

// Runs the whole process; answers the process exit code.
int Corvantix_Main(int argc, char** argv);
