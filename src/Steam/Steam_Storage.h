// What remote storage shares with workshop publishing and screenshots.
#pragma once

#include <string>

#include "Steam/Steam_FlatApi.h"

bool Steam_StorageUsable();
// The full path of a local file: the save folder's first, then the game folder's; "" when neither has it.
std::string Steam_LocalFilePath(const char* name);
// The console line of a share's result; `ioText` for an IO failure.
void Steam_ShareResultMessage(const RemoteStorageFileShareResult_t& result, bool ioFailure, const char* ioText);
// Drops the shares still waiting (shutdown).
void Steam_FreeFileShare();
