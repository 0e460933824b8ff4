// The units' side of the list of units made from code ids.
#pragma once

class CCode;

// Pushes a unit at the head of the list.
void Code_ListLink(CCode* code);
// Takes a unit out of the list; nothing when it is not listed.
void Code_ListUnlink(CCode* code);
