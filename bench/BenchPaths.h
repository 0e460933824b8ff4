// Where the benchmarks find the built programs they run as whole processes (one generated file).
#pragma once

const char* BenchPath_Runner();
const char* BenchPath_Packgame();
