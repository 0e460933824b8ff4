// The natively built game's packet of pending console output for the remote debugger: the packet
// mark 0xBE11C0DE, the header size 44 and the paused flag as 32-bit little-endian words, then the
// collected text (through the debugger's string writer), which is emptied.
#pragma once

class IBuffer;

inline constexpr unsigned kDebugPacketMark = 0xBE11C0DEu;
inline constexpr unsigned kDebugPacketHeaderSize = 44;

void Debug_SendOutputLegacy(IBuffer* packet, bool paused);
