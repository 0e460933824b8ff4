// The temporary files of whole-file writes: a write fills ".cx-write-<process id>-<serial>" beside
// its file and renames it over the file, holding a lock on it meanwhile. A writer that is killed
// before its rename leaves the file behind; it is known by its process being gone and its lock
// being free, and removed by the next write into its folder. A game cannot name a file of its own
// so (LoadSave_SavePath refuses the name, and a whole-file write never writes onto one), so the
// files of that form are the engine's.
#pragma once

#include <string>

// The name (without a folder) of this process's temporary file number `serial`.
std::string LoadSave_WriteTempName(unsigned serial);

// Whether `name` (without a folder) is such a temporary file's name, of any process.
bool LoadSave_IsWriteTempName(const char* name);

// The first time a write goes into `folder` ("" is the current folder) in this process: removes the
// temporary files there whose writers are gone. Never one of this process, of a process that
// exists, or one whose lock is held (a writer that does not share this process-id space).
void LoadSave_SweepWriteTemps(const std::string& folder);
