// Audio CD playback through the media control device's "cdaudio" commands. Positions in the
// track/minute/second/frame format read tt:mm:ss:ff; times are milliseconds. The device's resting
// time format is tmsf: every operation that changes it sets it back. Without a disc every query
// answers 0 or false and every action does nothing (always so on this system, see Support_Mci.h).
// Main thread only.
#pragma once

void CD_Init();
bool CD_Present();
int CD_NumberOfTracks();
bool CD_Playing();
// Paused or stopped.
bool CD_Paused();
// The current track number.
int CD_Track();
// The disc's length.
int CD_Length();
// The length of `track` (1 .. CD_NumberOfTracks()); 0 for any other track.
int CD_TrackLength(int track);
// The position on the disc.
int CD_Position();
// The position within the current track, in whole seconds.
int CD_TrackPosition();
// Plays tracks first .. last, the last one to its end; up to the final track (or beyond) plays to
// the end of the disc. Nothing when last < first; a first track below 1 is track 1.
void CD_Play(int first, int last);
void CD_Stop();
void CD_Pause();
void CD_Resume();
// Moves to a position on the disc, playing on from there when the disc was playing.
void CD_SetPosition(int milliseconds);
// Moves to a position within the current track, playing on from there when the disc was playing.
void CD_SetTrackPosition(int milliseconds);
void CD_OpenDoor();
void CD_CloseDoor();
