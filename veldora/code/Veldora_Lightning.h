// Chain Lightning's search and chain, shared by the caster object and the bolt.
#pragma once

#include "Veldora_Binding.h"

// The enemy nearest to (x, y) in its sight that no living bolt other than `searcher` strikes;
// noone (-4) when there is none. Of two at the same distance the first visited wins.
double Lightning_Search(CGameInstance* searcher, double x, double y);

// `instance` takes `found` as its target, at the enemy's position (tarx, tary), given back.
void Lightning_Take(CGameInstance* instance, double found, double* tarx, double* tary);

// A new bolt at (x, y) handed the chain's state by `from` (the caster object or the bolt before),
// starting its strand at `base` (basex, basey); nullptr when none could be made.
CGameInstance* Lightning_NewBolt(CGameInstance* from, double x, double y, double base, double basex, double basey);

// Resolves the chain from `bolt` on: every search first, bolt by bolt, then the strikes from the
// last bolt back to the first. A loop, so no chain is cut short by the event nesting limit.
void Lightning_Chain(CGameInstance* bolt);
