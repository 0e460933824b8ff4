// What the attack objects share: whether the player cast an attack, the hit on every victim that
// overlaps the attack (tested from the victim's side), sounds and single-point particle bursts.
#pragma once

#include "Veldora_Binding.h"

// No push: the hit only damages.
constexpr double kNoPush = 0;

// The attack was cast by the player: its `papi` is the id of the obj_player instance (false when
// there is none).
bool Attack_ByPlayer(CGameInstance* self, CGameInstance* other);
// Every instance of `victims` that at its own position overlaps the attack takes actorDamage(dmg)
// and, for a push above 0, actorKnockback(push), with the attack as the other instance.
void Attack_HitAll(CGameInstance* self, CGameInstance* other, int32_t victims, double push);
// The caster named by `papi` when it still exists (its id in *caster), else false.
bool Attack_Caster(CGameInstance* self, CGameInstance* other, int32_t* caster);
// Keeps the attack on its caster, `rise` pixels above the caster's origin; an attack whose caster
// is gone destroys itself instead (false then).
bool Attack_RideOnCaster(CGameInstance* self, CGameInstance* other, double rise);
// Keep the trail type's colour as it is.
constexpr double kKeepColour = -1;
// One arrow-shaped trail particle at the attack, pointing along its flight; coloured first when
// `colour` is not kKeepColour (the type is shared, so the colour stays for every later trail).
void Attack_ArrowTrail(CGameInstance* self, CGameInstance* other, const CValue& emitter, double colour);
// The player's own variable `slot`; 0 when there is no player.
double Attack_PlayerReal(CGameInstance* self, CGameInstance* other, VSlot::Id slot);
// The player's equipped weapon is item `item`.
bool Attack_PlayerWields(CGameInstance* self, CGameInstance* other, double item);
// Every enemy that overlaps the attack takes actorDamage(the attack's dmg).
void Attack_HitEnemies(CGameInstance* self, CGameInstance* other);
// A new emitter in global.ps_spell, and the destruction of one.
CValue Attack_EmitterCreate(CGameInstance* self, CGameInstance* other);
void Attack_EmitterDestroy(CGameInstance* self, CGameInstance* other, const CValue& emitter);
// Bursts `count` of the particle type `type` from emitter `emitter` as it stands.
void Attack_Burst(CGameInstance* self, CGameInstance* other, const CValue& emitter, VGlobal::Id type, double count);
// Sets the emitter's region to the box around (x, y) reaching `half` each way (an ellipse, more
// particles towards the rim).
void Attack_EmitterAround(CGameInstance* self, CGameInstance* other, const CValue& emitter, double x, double y,
                          double half);
// audio_play_sound(sound, 0, false).
void Attack_Sound(CGameInstance* self, CGameInstance* other, VSound::Id sound);
// Aims the attack at (tx, ty): direction and image_angle.
void Attack_Aim(CGameInstance* self, double tx, double ty);
// Moves the attack `length` pixels along its direction.
void Attack_Advance(CGameInstance* self, double length);
// Sets emitter `emitter` of global.ps_spell to the single point (x, y) and bursts `count` of the
// particle type `type` from it.
void Attack_BurstAt(CGameInstance* self, CGameInstance* other, const CValue& emitter, double x, double y,
                    VGlobal::Id type, double count);
