// veldora's resources and variable slots, in index order: the one list that both the asset
// generator (which writes the game folder packgame packs) and the game code read, so that an index
// the code uses and the index of the resource in the data file cannot drift apart. Each list is
// an X-macro (X is called once per entry, in order); below each, an enum in a namespace of its own
// names the indices (VObject::obj_player, VSprite::spr_wall1, VSlot::hp ...) and a table holds the
// entries' data.
#pragma once

#include <cstdint>

// Objects: name, parent, sprite, mask, visible, solid, depth. A mask of `own` is the sprite itself
// (no separate mask); `none` is no resource.
#define VELDORA_OBJECTS(X)                                                                                             \
    X(obj_player, friendly, spr_base_char_idle, mask_humanoid, 1, 0, 0)                                                \
    X(obj_skeleton, monster, spr_skeleton_idle, mask_humanoid, 1, 0, 0)                                                \
    X(obj_zombie, monster, spr_zombie_idle, mask_humanoid, 1, 0, 0)                                                    \
    X(obj_orc, monster, spr_orc_idle, mask_humanoid, 1, 0, 0)                                                          \
    X(obj_ghost, monster, spr_ghost_idle, mask_humanoid, 1, 0, 0)                                                      \
    X(obj_elf, monster, spr_elf_idle, mask_humanoid, 1, 0, 0)                                                          \
    X(obj_wraith, monster, spr_wraith_idle, mask_humanoid, 1, 0, 0)                                                    \
    X(monster, enemy, none, none, 1, 0, 0)                                                                             \
    X(boss, enemy, none, none, 1, 0, 0)                                                                                \
    X(champion, enemy, none, none, 1, 0, 0)                                                                            \
    X(actor, none, none, none, 1, 0, 0)                                                                                \
    X(friendly, actor, none, none, 1, 0, 0)                                                                            \
    X(enemy, actor, none, none, 1, 0, 0)                                                                               \
    X(control, none, none, none, 1, 0, -999999)                                                                        \
    X(WALL, none, none, none, 1, 1, 0)                                                                                 \
    X(spell_frost_blitz, none, spr_frost_blitz, own, 0, 0, 0)                                                          \
    X(o_frost_blitz, none, spr_frost_blitz, mask_20x20, 1, 0, 0)                                                       \
    X(spell_rainbow, none, spr_rainbow, own, 1, 0, 0)                                                                  \
    X(spell_magic_missile, none, spr_magic_missile, mask_arrow, 1, 0, 0)                                               \
    X(spell_lightning, none, none, none, 1, 0, 0)                                                                      \
    X(o_spell_lightning, none, none, none, 1, 0, 0)                                                                    \
    X(spell_magic, none, spr_magic_missile, mask_arrow, 1, 0, 0)                                                       \
    X(spell_shield_toss, none, none, none, 1, 0, 0)                                                                    \
    X(o_shield_toss, none, spr_shield_toss, mask_20x20, 1, 0, 0)                                                       \
    X(spell_slam, none, none, none, 1, 0, 0)                                                                           \
    X(spell_thunderstrike, none, none, mask_48c, 1, 0, 0)                                                              \
    X(spell_whirlwind, none, none, mask_48c, 1, 0, 0)                                                                  \
    X(o_spell_slam, none, spr_slam, mask_20x20, 0, 0, 0)                                                               \
    X(spell_strike, none, none, mask_strike, 1, 0, 0)                                                                  \
    X(spell_piercing_arrow, none, spr_arrow, own, 1, 0, 0)                                                             \
    X(spell_volley, none, spr_arrow, own, 0, 0, 0)                                                                     \
    X(spell_multishot, none, spr_arrow, own, 0, 0, 0)                                                                  \
    X(spell_explosive_shot, none, spr_arrow, mask_arrow, 1, 0, 0)                                                      \
    X(o_spellhitbox_piercing_arrow, none, hitbox_piercing_arrow, own, 0, 0, 0)                                         \
    X(o_volley_arrow, none, spr_arrow, mask_arrow, 1, 0, 0)                                                            \
    X(spell_arrow, none, spr_arrow, mask_arrow, 1, 0, 0)                                                               \
    X(floatNum, none, none, none, 1, 0, 0)                                                                             \
    X(particle_control, none, none, none, 1, 0, 0)                                                                     \
    X(LOOT, none, none, none, 1, 0, 0)                                                                                 \
    X(o_manadrop, PICKUP, spr_manadrop, mask_20x20, 1, 0, 0)                                                           \
    X(o_healthdrop, PICKUP, spr_healthdrop, mask_20x20, 1, 0, 0)                                                       \
    X(DUNDIGGER, none, none, none, 1, 0, 0)                                                                            \
    X(obj_wall1, WALL, spr_wall1, mask_wall1, 1, 1, 0)                                                                 \
    X(obj_wall_thin, WALL, spr_wall_thin, mask_wall_thin, 1, 1, 0)                                                     \
    X(SPELLSET, none, none, none, 1, 0, 0)                                                                             \
    X(PICKUP, none, none, none, 1, 0, 0)                                                                               \
    X(obj_portal, none, spr_portal, own, 1, 0, -99999)                                                                 \
    X(DUNANNOUNCE, none, none, none, 1, 0, 0)                                                                          \
    X(obj_intro, none, none, none, 1, 0, 0)                                                                            \
    X(obj_menu, none, none, none, 1, 0, 0)

// Sprites: name, width, height, origin x, origin y, frame count.
#define VELDORA_SPRITES(X)                                                                                             \
    X(spr_base_char_idle, 32, 32, 13, 28, 5)                                                                           \
    X(spr_base_char_run, 32, 32, 13, 28, 6)                                                                            \
    X(spr_player_idle, 32, 32, 13, 28, 5)                                                                              \
    X(spr_player_run, 32, 32, 13, 28, 6)                                                                               \
    X(spr_player_hair, 32, 32, 13, 28, 12)                                                                             \
    X(spr_skeleton_idle, 32, 32, 13, 28, 1)                                                                            \
    X(spr_skeleton_attack, 32, 32, 13, 28, 6)                                                                          \
    X(spr_skeleton_run, 32, 32, 13, 28, 6)                                                                             \
    X(spr_zombie_run, 32, 32, 13, 28, 6)                                                                               \
    X(spr_zombie_idle, 32, 32, 13, 28, 1)                                                                              \
    X(spr_zombie_attack, 32, 32, 13, 28, 6)                                                                            \
    X(spr_ghost_idle, 32, 32, 13, 28, 4)                                                                               \
    X(spr_ghost_run, 32, 32, 13, 28, 4)                                                                                \
    X(spr_ghost_attack, 64, 32, 29, 28, 9)                                                                             \
    X(spr_elf_idle, 32, 32, 13, 28, 1)                                                                                 \
    X(spr_elf_run, 32, 32, 13, 28, 6)                                                                                  \
    X(spr_elf_attack, 32, 32, 13, 28, 9)                                                                               \
    X(spr_orc_idle, 42, 42, 19, 32, 1)                                                                                 \
    X(spr_orc_attack, 52, 42, 19, 32, 15)                                                                              \
    X(spr_orc_run, 42, 42, 19, 32, 6)                                                                                  \
    X(spr_wraith_idle, 32, 32, 13, 28, 10)                                                                             \
    X(spr_wraith_run, 32, 32, 13, 28, 4)                                                                               \
    X(spr_wraith_attack, 32, 32, 13, 28, 14)                                                                           \
    X(mask_humanoid, 11, 11, 5, 5, 1)                                                                                  \
    X(spr_frost_blitz, 32, 32, 16, 31, 5)                                                                              \
    X(spr_rainbow, 2, 16, 0, 8, 1)                                                                                     \
    X(hitbox_piercing_arrow, 2, 32, 0, 16, 1)                                                                          \
    X(spr_shield_toss, 32, 32, 16, 16, 1)                                                                              \
    X(spr_arrow, 32, 32, 16, 16, 1)                                                                                    \
    X(mask_arrow, 32, 32, 16, 16, 1)                                                                                   \
    X(spr_explosion_1, 32, 32, 16, 16, 2)                                                                              \
    X(spr_explosion_2, 16, 16, 8, 8, 5)                                                                                \
    X(spr_wind_effect1, 32, 32, 16, 16, 2)                                                                             \
    X(spr_icicle, 32, 32, 16, 16, 3)                                                                                   \
    X(spr_rainbow_hit, 32, 32, 16, 16, 1)                                                                              \
    X(spr_rainbow_hit_wall, 32, 32, 16, 16, 1)                                                                         \
    X(spr_electric_line, 10, 32, 0, 14, 1)                                                                             \
    X(spr_slam, 32, 32, 16, 16, 6)                                                                                     \
    X(mask_20x20, 20, 20, 10, 10, 1)                                                                                   \
    X(mask_48c, 48, 48, 24, 24, 1)                                                                                     \
    X(spr_whirlwind, 32, 32, 16, 16, 2)                                                                                \
    X(spr_thunderstrike, 32, 64, 12, 57, 1)                                                                            \
    X(spr_slam2, 32, 32, 16, 16, 3)                                                                                    \
    X(spr_magic_missile_hit, 32, 32, 16, 16, 2)                                                                        \
    X(spr_magic_missile, 32, 32, 16, 16, 1)                                                                            \
    X(spr_q_beam, 32, 64, 15, 57, 1)                                                                                   \
    X(spr_q_beam_2, 32, 64, 15, 57, 1)                                                                                 \
    X(mask_strike, 48, 48, 24, 24, 1)                                                                                  \
    X(sprite32, 32, 32, 13, 28, 6)                                                                                     \
    X(spr_sword, 32, 32, 16, 20, 1)                                                                                    \
    X(spr_battle_axe, 32, 32, 16, 20, 1)                                                                               \
    X(spr_mjolnir, 32, 32, 16, 20, 1)                                                                                  \
    X(spr_slammer_jammer, 32, 32, 16, 20, 1)                                                                           \
    X(spr_windbreaker, 32, 32, 16, 23, 1)                                                                              \
    X(spr_the_wrecking_ball, 32, 32, 16, 20, 1)                                                                        \
    X(spr_bow, 32, 32, 16, 18, 1)                                                                                      \
    X(spr_longbow, 32, 32, 16, 19, 1)                                                                                  \
    X(spr_janus_bow, 32, 32, 16, 19, 1)                                                                                \
    X(spr_explobow, 32, 32, 16, 19, 1)                                                                                 \
    X(spr_powerbow, 32, 32, 16, 19, 1)                                                                                 \
    X(spr_the_hurricane, 32, 32, 16, 19, 1)                                                                            \
    X(spr_staff, 32, 32, 16, 22, 1)                                                                                    \
    X(spr_enchanted_staff, 32, 32, 16, 22, 1)                                                                          \
    X(spr_lightning_rod, 32, 32, 16, 22, 1)                                                                            \
    X(spr_the_firework, 32, 32, 16, 22, 1)                                                                             \
    X(spr_candy_cane, 32, 32, 16, 22, 1)                                                                               \
    X(spr_icicle_rod, 32, 32, 16, 22, 1)                                                                               \
    X(spr_icon_helm, 32, 32, 15, 17, 5)                                                                                \
    X(spr_icon_armor, 32, 32, 14, 18, 5)                                                                               \
    X(spr_leather_helm, 32, 32, 13, 28, 6)                                                                             \
    X(spr_scale_helm, 32, 32, 13, 28, 6)                                                                               \
    X(spr_archer_helm, 32, 32, 13, 28, 6)                                                                              \
    X(spr_novice_hood, 32, 32, 13, 28, 6)                                                                              \
    X(spr_enchanted_hood, 32, 32, 13, 28, 6)                                                                           \
    X(spr_wizard_hat, 32, 32, 13, 28, 6)                                                                               \
    X(spr_chain_helm, 32, 32, 13, 28, 6)                                                                               \
    X(spr_plate_helm, 32, 32, 13, 28, 6)                                                                               \
    X(spr_warrior_helm, 32, 32, 13, 28, 6)                                                                             \
    X(spr_novice_robe, 32, 32, 13, 28, 6)                                                                              \
    X(spr_novice_robe_idle, 32, 32, 13, 28, 1)                                                                         \
    X(spr_enchanted_robe, 32, 32, 13, 28, 6)                                                                           \
    X(spr_enchanted_robe_idle, 32, 32, 13, 28, 6)                                                                      \
    X(spr_wizard_robe, 32, 32, 13, 28, 6)                                                                              \
    X(spr_wizard_robe_idle, 32, 32, 13, 28, 6)                                                                         \
    X(spr_leather_armor, 32, 32, 13, 28, 6)                                                                            \
    X(spr_leather_armor_idle, 32, 32, 13, 28, 1)                                                                       \
    X(spr_scale_armor, 32, 32, 13, 28, 6)                                                                              \
    X(spr_scale_armor_idle, 32, 32, 13, 28, 1)                                                                         \
    X(spr_archer_armor, 32, 32, 13, 28, 6)                                                                             \
    X(spr_archer_armor_idle, 32, 32, 13, 28, 6)                                                                        \
    X(spr_chain_armor, 32, 32, 13, 28, 6)                                                                              \
    X(spr_chain_armor_idle, 32, 32, 13, 28, 1)                                                                         \
    X(spr_plate_armor, 32, 32, 13, 28, 6)                                                                              \
    X(spr_plate_armor_idle, 32, 32, 13, 28, 1)                                                                         \
    X(spr_warrior_armor, 32, 32, 13, 28, 6)                                                                            \
    X(spr_warrior_armor_idle, 32, 32, 13, 28, 5)                                                                       \
    X(spr_compare_icons, 12, 12, 0, 3, 5)                                                                              \
    X(spr_manadrop, 32, 32, 16, 16, 1)                                                                                 \
    X(spr_healthdrop, 32, 32, 16, 16, 1)                                                                               \
    X(spr_wall1, 32, 48, 0, 16, 15)                                                                                    \
    X(mask_wall1, 32, 32, 0, 0, 1)                                                                                     \
    X(mask_wall_thin, 32, 32, 0, 0, 1)                                                                                 \
    X(spr_wall_thin, 32, 48, 0, 16, 2)                                                                                 \
    X(spr_spell_icon, 32, 32, 16, 16, 1)                                                                               \
    X(spr_spell_icon_GUI, 32, 32, 16, 16, 13)                                                                          \
    X(spr_spellslot, 32, 32, 16, 16, 1)                                                                                \
    X(spr_portal, 32, 32, 16, 16, 1)                                                                                   \
    X(spr_blood, 20, 20, 10, 10, 4)                                                                                    \
    X(spr_bones, 20, 20, 10, 10, 1)

// Sounds, each packed from <name>.wav.
#define VELDORA_SOUNDS(X)                                                                                              \
    X(snd_arrow)                                                                                                       \
    X(snd_chain_lightning)                                                                                             \
    X(snd_death)                                                                                                       \
    X(snd_enemy_death)                                                                                                 \
    X(snd_enemy_hit)                                                                                                   \
    X(snd_exploshot)                                                                                                   \
    X(snd_explosion)                                                                                                   \
    X(snd_frostblitz)                                                                                                  \
    X(snd_good_drop)                                                                                                   \
    X(snd_hurt)                                                                                                        \
    X(snd_loot)                                                                                                        \
    X(snd_magic_missile)                                                                                               \
    X(snd_magic)                                                                                                       \
    X(snd_menublip)                                                                                                    \
    X(snd_titleblam)                                                                                                   \
    X(snd_multishot)                                                                                                   \
    X(snd_pickup)                                                                                                      \
    X(snd_portal)                                                                                                      \
    X(snd_powershot)                                                                                                   \
    X(snd_rainbow)                                                                                                     \
    X(snd_shildtoss)                                                                                                   \
    X(snd_slam)                                                                                                        \
    X(snd_strike)                                                                                                      \
    X(snd_thunderstrike)                                                                                               \
    X(snd_menublam)                                                                                                    \
    X(snd_whirlwind)                                                                                                   \
    X(snd_win)

// Fonts: name, font file (DejaVu), size in points (rendered at 96 dpi), bold.
#define VELDORA_FONTS(X)                                                                                               \
    X(font_small, "DejaVuSans.ttf", 8, 0)                                                                              \
    X(font_medium, "DejaVuSans.ttf", 10, 0)                                                                            \
    X(font_big, "DejaVuSans.ttf", 16, 0)                                                                               \
    X(font_announce, "DejaVuSans-Bold.ttf", 16, 1)                                                                     \
    X(font_title, "DejaVuSans-Bold.ttf", 22, 1)

// Rooms, in the game's room order (the first is run first).
#define VELDORA_ROOMS(X)                                                                                               \
    X(introroom)                                                                                                       \
    X(menuroom)                                                                                                        \
    X(gameroom)

// Paths.
#define VELDORA_PATHS(X) X(path_itemflip)

// Backgrounds (the tile set the dungeon builder lays).
#define VELDORA_BACKGROUNDS(X) X(tileset_1)

// Scripts, in script index order; a script's code id is its index.
#define VELDORA_SCRIPTS(X)                                                                                             \
    X(actorChaseCheck)                                                                                                 \
    X(actorClear)                                                                                                      \
    X(actorIdleCheck)                                                                                                  \
    X(actorIniDefaults)                                                                                                \
    X(actorMove)                                                                                                       \
    X(actorOrientation)                                                                                                \
    X(actorDamage)                                                                                                     \
    X(actorKnockback)                                                                                                  \
    X(monsterSetChampion)                                                                                              \
    X(spellCast)                                                                                                       \
    X(itemIndexData)                                                                                                   \
    X(itemDataAdd)                                                                                                     \
    X(itemDrop)                                                                                                        \
    X(itemEquip)                                                                                                       \
    X(gearRecalculate)                                                                                                 \
    X(isPlayerNearItem)                                                                                                \
    X(spellIndexData)                                                                                                  \
    X(spellDataAdd)                                                                                                    \
    X(playerMove)                                                                                                      \
    X(playerIni)                                                                                                       \
    X(floatNumCreate)                                                                                                  \
    X(playerDrawArmor)                                                                                                 \
    X(getColVal)                                                                                                       \
    X(draw_text_shadow)                                                                                                \
    X(draw_text_shadow_ext)                                                                                            \
    X(angleDifference)                                                                                                 \
    X(worldIni)                                                                                                        \
    X(partSysIni)                                                                                                      \
    X(monsterIndexData)                                                                                                \
    X(dunGen)                                                                                                          \
    X(dunPrint)                                                                                                        \
    X(dunBuild)                                                                                                        \
    X(dunSpawnEnemies)                                                                                                 \
    X(dunNextLevel)                                                                                                    \
    X(dunReset)                                                                                                        \
    X(checkAllDead)                                                                                                    \
    X(GUIdraw)

// Object events with code of their own, in code-id order from VELDORA_SCRIPT_COUNT: object, event kind,
// number (the alarm, the step kind, the other object's index, the key, the other or draw event).
#define VELDORA_EVENTS(X)                                                                                              \
    X(obj_player, Create, 0)                                                                                           \
    X(obj_player, Alarm, 9)                                                                                            \
    X(obj_player, Alarm, 7)                                                                                            \
    X(obj_player, Step, 0)                                                                                             \
    X(obj_player, Collision, 14)                                                                                       \
    X(obj_player, Other, 10)                                                                                           \
    X(obj_player, Draw, 0)                                                                                             \
    X(obj_skeleton, Create, 0)                                                                                         \
    X(obj_zombie, Create, 0)                                                                                           \
    X(obj_orc, Create, 0)                                                                                              \
    X(obj_ghost, Create, 0)                                                                                            \
    X(obj_elf, Create, 0)                                                                                              \
    X(obj_wraith, Create, 0)                                                                                           \
    X(actor, Create, 0)                                                                                                \
    X(actor, Destroy, 0)                                                                                               \
    X(actor, Alarm, 6)                                                                                                 \
    X(actor, Alarm, 3)                                                                                                 \
    X(actor, Alarm, 2)                                                                                                 \
    X(actor, Alarm, 1)                                                                                                 \
    X(actor, Alarm, 0)                                                                                                 \
    X(actor, Step, 0)                                                                                                  \
    X(actor, Other, 10)                                                                                                \
    X(actor, Other, 7)                                                                                                 \
    X(actor, Draw, 0)                                                                                                  \
    X(enemy, Destroy, 0)                                                                                               \
    X(control, Create, 0)                                                                                              \
    X(control, Step, 0)                                                                                                \
    X(control, Draw, 64)                                                                                               \
    X(control, KeyPress, 27)                                                                                           \
    X(WALL, Create, 0)                                                                                                 \
    X(spell_frost_blitz, Create, 0)                                                                                    \
    X(spell_frost_blitz, Alarm, 0)                                                                                     \
    X(spell_frost_blitz, Other, 10)                                                                                    \
    X(o_frost_blitz, Create, 0)                                                                                        \
    X(o_frost_blitz, Alarm, 0)                                                                                         \
    X(o_frost_blitz, Step, 0)                                                                                          \
    X(o_frost_blitz, Other, 10)                                                                                        \
    X(o_frost_blitz, Other, 7)                                                                                         \
    X(spell_rainbow, Create, 0)                                                                                        \
    X(spell_rainbow, Destroy, 0)                                                                                       \
    X(spell_rainbow, Alarm, 1)                                                                                         \
    X(spell_rainbow, Alarm, 0)                                                                                         \
    X(spell_rainbow, Step, 2)                                                                                          \
    X(spell_rainbow, Step, 0)                                                                                          \
    X(spell_rainbow, Other, 10)                                                                                        \
    X(spell_rainbow, Draw, 0)                                                                                          \
    X(spell_magic_missile, Create, 0)                                                                                  \
    X(spell_magic_missile, Destroy, 0)                                                                                 \
    X(spell_magic_missile, Alarm, 1)                                                                                   \
    X(spell_magic_missile, Alarm, 0)                                                                                   \
    X(spell_magic_missile, Step, 0)                                                                                    \
    X(spell_magic_missile, Collision, 14)                                                                              \
    X(spell_magic_missile, Collision, 12)                                                                              \
    X(spell_magic_missile, Other, 10)                                                                                  \
    X(spell_lightning, Create, 0)                                                                                      \
    X(spell_lightning, Alarm, 0)                                                                                       \
    X(spell_lightning, Other, 10)                                                                                      \
    X(o_spell_lightning, Create, 0)                                                                                    \
    X(o_spell_lightning, Alarm, 0)                                                                                     \
    X(o_spell_lightning, Step, 0)                                                                                      \
    X(o_spell_lightning, Other, 10)                                                                                    \
    X(o_spell_lightning, Draw, 0)                                                                                      \
    X(spell_magic, Create, 0)                                                                                          \
    X(spell_magic, Alarm, 0)                                                                                           \
    X(spell_magic, Collision, 14)                                                                                      \
    X(spell_magic, Collision, 10)                                                                                      \
    X(spell_magic, Other, 10)                                                                                          \
    X(spell_shield_toss, Create, 0)                                                                                    \
    X(spell_shield_toss, Alarm, 0)                                                                                     \
    X(spell_shield_toss, Other, 10)                                                                                    \
    X(o_shield_toss, Create, 0)                                                                                        \
    X(o_shield_toss, Destroy, 0)                                                                                       \
    X(o_shield_toss, Alarm, 0)                                                                                         \
    X(o_shield_toss, Step, 0)                                                                                          \
    X(o_shield_toss, Collision, 14)                                                                                    \
    X(o_shield_toss, Collision, 12)                                                                                    \
    X(o_shield_toss, Draw, 0)                                                                                          \
    X(spell_slam, Create, 0)                                                                                           \
    X(spell_slam, Alarm, 0)                                                                                            \
    X(spell_slam, Other, 10)                                                                                           \
    X(spell_thunderstrike, Create, 0)                                                                                  \
    X(spell_thunderstrike, Alarm, 0)                                                                                   \
    X(spell_thunderstrike, Other, 10)                                                                                  \
    X(spell_whirlwind, Create, 0)                                                                                      \
    X(spell_whirlwind, Destroy, 0)                                                                                     \
    X(spell_whirlwind, Alarm, 0)                                                                                       \
    X(spell_whirlwind, Step, 1)                                                                                        \
    X(spell_whirlwind, Other, 10)                                                                                      \
    X(o_spell_slam, Create, 0)                                                                                         \
    X(o_spell_slam, Alarm, 2)                                                                                          \
    X(o_spell_slam, Alarm, 1)                                                                                          \
    X(o_spell_slam, Alarm, 0)                                                                                          \
    X(o_spell_slam, Other, 10)                                                                                         \
    X(spell_strike, Create, 0)                                                                                         \
    X(spell_strike, Alarm, 0)                                                                                          \
    X(spell_strike, Other, 10)                                                                                         \
    X(spell_piercing_arrow, Create, 0)                                                                                 \
    X(spell_piercing_arrow, Destroy, 0)                                                                                \
    X(spell_piercing_arrow, Alarm, 0)                                                                                  \
    X(spell_piercing_arrow, Step, 0)                                                                                   \
    X(spell_piercing_arrow, Collision, 14)                                                                             \
    X(spell_piercing_arrow, Other, 10)                                                                                 \
    X(spell_volley, Create, 0)                                                                                         \
    X(spell_volley, Alarm, 1)                                                                                          \
    X(spell_volley, Alarm, 0)                                                                                          \
    X(spell_volley, Step, 2)                                                                                           \
    X(spell_volley, Collision, 14)                                                                                     \
    X(spell_volley, Other, 10)                                                                                         \
    X(spell_multishot, Create, 0)                                                                                      \
    X(spell_multishot, Alarm, 1)                                                                                       \
    X(spell_multishot, Alarm, 0)                                                                                       \
    X(spell_multishot, Step, 2)                                                                                        \
    X(spell_multishot, Collision, 14)                                                                                  \
    X(spell_multishot, Other, 10)                                                                                      \
    X(spell_explosive_shot, Create, 0)                                                                                 \
    X(spell_explosive_shot, Destroy, 0)                                                                                \
    X(spell_explosive_shot, Alarm, 1)                                                                                  \
    X(spell_explosive_shot, Alarm, 0)                                                                                  \
    X(spell_explosive_shot, Step, 0)                                                                                   \
    X(spell_explosive_shot, Collision, 14)                                                                             \
    X(spell_explosive_shot, Collision, 12)                                                                             \
    X(spell_explosive_shot, Other, 10)                                                                                 \
    X(o_spellhitbox_piercing_arrow, Other, 10)                                                                         \
    X(o_volley_arrow, Create, 0)                                                                                       \
    X(o_volley_arrow, Destroy, 0)                                                                                      \
    X(o_volley_arrow, Alarm, 0)                                                                                        \
    X(o_volley_arrow, Step, 0)                                                                                         \
    X(o_volley_arrow, Collision, 14)                                                                                   \
    X(o_volley_arrow, Collision, 12)                                                                                   \
    X(spell_arrow, Create, 0)                                                                                          \
    X(spell_arrow, Alarm, 0)                                                                                           \
    X(spell_arrow, Collision, 14)                                                                                      \
    X(spell_arrow, Collision, 10)                                                                                      \
    X(spell_arrow, Other, 10)                                                                                          \
    X(floatNum, Create, 0)                                                                                             \
    X(floatNum, Alarm, 0)                                                                                              \
    X(floatNum, Draw, 0)                                                                                               \
    X(particle_control, Create, 0)                                                                                     \
    X(LOOT, Create, 0)                                                                                                 \
    X(LOOT, Destroy, 0)                                                                                                \
    X(LOOT, Step, 0)                                                                                                   \
    X(LOOT, Other, 10)                                                                                                 \
    X(LOOT, Other, 8)                                                                                                  \
    X(LOOT, Draw, 64)                                                                                                  \
    X(LOOT, Draw, 0)                                                                                                   \
    X(o_manadrop, Create, 0)                                                                                           \
    X(o_manadrop, Destroy, 0)                                                                                          \
    X(o_manadrop, Step, 0)                                                                                             \
    X(o_manadrop, Collision, 0)                                                                                        \
    X(o_healthdrop, Create, 0)                                                                                         \
    X(o_healthdrop, Destroy, 0)                                                                                        \
    X(o_healthdrop, Step, 0)                                                                                           \
    X(o_healthdrop, Collision, 0)                                                                                      \
    X(SPELLSET, Step, 0)                                                                                               \
    X(SPELLSET, Draw, 64)                                                                                              \
    X(obj_portal, Draw, 0)                                                                                             \
    X(DUNANNOUNCE, Create, 0)                                                                                          \
    X(DUNANNOUNCE, Alarm, 0)                                                                                           \
    X(DUNANNOUNCE, Step, 0)                                                                                            \
    X(DUNANNOUNCE, Draw, 64)                                                                                           \
    X(obj_intro, Create, 0)                                                                                            \
    X(obj_intro, Alarm, 0)                                                                                             \
    X(obj_intro, Step, 0)                                                                                              \
    X(obj_intro, Draw, 64)                                                                                             \
    X(obj_menu, Create, 0)                                                                                             \
    X(obj_menu, Alarm, 0)                                                                                              \
    X(obj_menu, Step, 0)                                                                                               \
    X(obj_menu, Draw, 64)

// The game's instance variables, in slot order.
#define VELDORA_INSTANCE_SLOTS(X)                                                                                      \
    X(knockback)                                                                                                       \
    X(chase)                                                                                                           \
    X(LOS)                                                                                                             \
    X(death)                                                                                                           \
    X(target)                                                                                                          \
    X(idling)                                                                                                          \
    X(walk)                                                                                                            \
    X(walkx)                                                                                                           \
    X(walky)                                                                                                           \
    X(running)                                                                                                         \
    X(moveSpeed)                                                                                                       \
    X(moveAcc)                                                                                                         \
    X(prevdir)                                                                                                         \
    X(attacking)                                                                                                       \
    X(sprite_idle)                                                                                                     \
    X(sprite_move)                                                                                                     \
    X(sprite_attack)                                                                                                   \
    X(prefdist)                                                                                                        \
    X(SPEED)                                                                                                           \
    X(canAttack)                                                                                                       \
    X(attackCooldown)                                                                                                  \
    X(hp)                                                                                                              \
    X(scale)                                                                                                           \
    X(champcol)                                                                                                        \
    X(knocks)                                                                                                          \
    X(knockstr)                                                                                                        \
    X(ranged)                                                                                                          \
    X(tumble)                                                                                                          \
    X(xtar)                                                                                                            \
    X(ytar)                                                                                                            \
    X(ischampion)                                                                                                      \
    X(myspell)                                                                                                         \
    X(dmg)                                                                                                             \
    X(papi)                                                                                                            \
    X(cooldown)                                                                                                        \
    X(spell)                                                                                                           \
    X(cost)                                                                                                            \
    X(mana)                                                                                                            \
    X(ID)                                                                                                              \
    X(name)                                                                                                            \
    X(txt)                                                                                                             \
    X(type)                                                                                                            \
    X(quality)                                                                                                         \
    X(spellID)                                                                                                         \
    X(armor)                                                                                                           \
    X(helm)                                                                                                            \
    X(weapon)                                                                                                          \
    X(maxhp)                                                                                                           \
    X(maxmana)                                                                                                         \
    X(meleedmg)                                                                                                        \
    X(rangedmg)                                                                                                        \
    X(magicdmg)                                                                                                        \
    X(draw)                                                                                                            \
    X(strike)                                                                                                          \
    X(strikedir)                                                                                                       \
    X(cstrikedir)                                                                                                      \
    X(weaponwobble)                                                                                                    \
    X(hair)                                                                                                            \
    X(attacktype)                                                                                                      \
    X(col)                                                                                                             \
    X(val)                                                                                                             \
    X(r)                                                                                                               \
    X(knock)                                                                                                           \
    X(fade)                                                                                                            \
    X(g)                                                                                                               \
    X(maxrange)                                                                                                        \
    X(range)                                                                                                           \
    X(attackspeed)                                                                                                     \
    X(myemitter)                                                                                                       \
    X(child)                                                                                                           \
    X(base)                                                                                                            \
    X(jumps)                                                                                                           \
    X(dmgdrop)                                                                                                         \
    X(tarx)                                                                                                            \
    X(tary)                                                                                                            \
    X(len)                                                                                                             \
    X(basey)                                                                                                           \
    X(basex)                                                                                                           \
    X(dir)                                                                                                             \
    X(xs)                                                                                                              \
    X(AE)                                                                                                              \
    X(bounces)                                                                                                         \
    X(hit)                                                                                                             \
    X(strikes)                                                                                                         \
    X(orgdir)                                                                                                          \
    X(slams)                                                                                                           \
    X(slamjam)                                                                                                         \
    X(gusts)                                                                                                           \
    X(cloop)                                                                                                           \
    X(loop)                                                                                                            \
    X(myemitterWind)                                                                                                   \
    X(shots)                                                                                                           \
    X(passthrough)                                                                                                     \
    X(mirror)                                                                                                          \
    X(lasthit)                                                                                                         \
    X(flip)                                                                                                            \
    X(pos)                                                                                                             \
    X(xx)                                                                                                              \
    X(yy)                                                                                                              \
    X(text)                                                                                                            \
    X(atend)                                                                                                           \
    X(spd)                                                                                                             \
    X(step)                                                                                                            \
    X(maxstep)                                                                                                         \
    X(str)                                                                                                             \
    X(stringpos)                                                                                                       \
    X(ypos)                                                                                                            \
    X(sides)                                                                                                           \
    X(xpos)                                                                                                            \
    X(menuPos)                                                                                                         \
    X(sndTitle)                                                                                                        \
    X(sndMenu)                                                                                                         \
    X(mouse_xprev)                                                                                                     \
    X(mouse_yprev)                                                                                                     \
    X(drawControls)

// The game's global variables, in slot order.
#define VELDORA_GLOBAL_SLOTS(X)                                                                                        \
    X(monstername)                                                                                                     \
    X(killer)                                                                                                          \
    X(lastkillx)                                                                                                       \
    X(lastkilly)                                                                                                       \
    X(p_bone)                                                                                                          \
    X(p_blood)                                                                                                         \
    X(ps_spell)                                                                                                        \
    X(itemIndex)                                                                                                       \
    X(normaldrops)                                                                                                     \
    X(uncommondrops)                                                                                                   \
    X(raredrops)                                                                                                       \
    X(uberdrops)                                                                                                       \
    X(spellIndex)                                                                                                      \
    X(DUNGEON)                                                                                                         \
    X(monsterspawns)                                                                                                   \
    X(championrate)                                                                                                    \
    X(level)                                                                                                           \
    X(clear)                                                                                                           \
    X(win)                                                                                                             \
    X(game)                                                                                                            \
    X(dungeonmonster)                                                                                                  \
    X(p_manadrop)                                                                                                      \
    X(p_healthdrop)                                                                                                    \
    X(p_quality)                                                                                                       \
    X(p_quality2)                                                                                                      \
    X(p_explosion1)                                                                                                    \
    X(p_explosion2)                                                                                                    \
    X(p_shieldtoss)                                                                                                    \
    X(p_whirlwind)                                                                                                     \
    X(p_thunderstrike)                                                                                                 \
    X(p_slam)                                                                                                          \
    X(p_slam2)                                                                                                         \
    X(p_volley)                                                                                                        \
    X(p_piercing)                                                                                                      \
    X(p_frostblitz)                                                                                                    \
    X(p_magicmissile1)                                                                                                 \
    X(p_magicmissile2)                                                                                                 \
    X(p_rainbow)                                                                                                       \
    X(p_rainbow2)                                                                                                      \
    X(monstervalue)                                                                                                    \
    X(spawnx)                                                                                                          \
    X(spawny)

// Takes the first column of a list entry and makes one enumerator of it. The comma belongs to the
// macro because the lists put nothing between their entries; the one left after the last entry is
// allowed in an enum. The dots swallow the remaining columns, so the seven-column object list and
// the one-column sound list can use the same macro. An entry's name must be a valid C++
// identifier, and two entries of one list cannot share a name, as the enum would declare it twice.
#define VELDORA_ENUM_NAME(name, ...) name,
// Turns an entry into the text +1, whatever its columns are. Behind a leading 0 a list of three
// entries becomes 0 +1 +1 +1, which the compiler folds to 3. The leading 0 also keeps the
// expression valid for a list without entries, which then counts 0.
#define VELDORA_COUNT_ONE(...) +1

namespace VObject {
// The none enumerator is fixed at -1 and the entries count on from there, so obj_player is 0,
// actor 10, enemy 12, WALL 14 and obj_menu 49. The values serve as subscripts of kVeldoraObjects,
// so code that may hold none has to test for it first. Collision entries in VELDORA_EVENTS carry
// such an index as a bare number; when an object is moved or inserted, those numbers have to be
// corrected by hand.
enum Id : int32_t { none = -1, VELDORA_OBJECTS(VELDORA_ENUM_NAME) };
}
namespace VSprite {
// `own` stands for "the object's own sprite" in a mask column.
enum Id : int32_t { none = -1, own = -1, VELDORA_SPRITES(VELDORA_ENUM_NAME) };
}  // namespace VSprite
namespace VSound {
// There is no none enumerator here, so the numbering starts at 0 with snd_arrow and ends at 26
// with snd_win. Code that needs a "no sound" value has to choose one outside this range itself.
enum Id : int32_t { VELDORA_SOUNDS(VELDORA_ENUM_NAME) };
}
namespace VFont {
// Numbers the fonts, not the font files. font_small (0), font_medium (1) and font_big (2) are
// separate resources although all three are made from DejaVuSans.ttf, and font_announce (3) and
// font_title (4) share the bold file; they differ in point size.
enum Id : int32_t { VELDORA_FONTS(VELDORA_ENUM_NAME) };
}
namespace VRoom {
// introroom is 0, menuroom 1 and gameroom 2. Rooms() in the asset generator does not loop over
// this list but makes one call per room, in this order. A room added or moved here therefore needs
// the same change there, or the array in game.json and these numbers part ways.
enum Id : int32_t { VELDORA_ROOMS(VELDORA_ENUM_NAME) };
}
namespace VPath {
// path_itemflip is 0 and the only path. The list holds no points: Paths() in the asset generator
// spells them out for this one path. A second entry would get a number and a name here, but it
// reaches game.json only once Paths() writes it as well.
enum Id : int32_t { VELDORA_PATHS(VELDORA_ENUM_NAME) };
}
namespace VBackground {
enum Id : int32_t { VELDORA_BACKGROUNDS(VELDORA_ENUM_NAME) };
}
namespace VScript {
// Runs from actorChaseCheck at 0 to GUIdraw at 36. VCode expands the same list first, so the
// values agree: VScript::dunGen and VCode::cvl_Script_dunGen are both 29. They are still separate
// enum types, so a function that takes one of them does not accept the other.
enum Id : int32_t { VELDORA_SCRIPTS(VELDORA_ENUM_NAME) };
}
namespace VSlot {
// Runs from knockback at 0 to drawControls at 114; hp, for example, is 21. Readers such as
// SlotReal take a VSlot::Id, so passing a bare number or a global's slot to them does not compile.
// The enumerators are unscoped, and the namespace is what keeps common words such as name, type,
// range and step from being declared in the surrounding scope.
enum Id : int32_t { VELDORA_INSTANCE_SLOTS(VELDORA_ENUM_NAME) };
}
namespace VGlobal {
// Numbered from 0 independently of VSlot, so 0 is monstername here and knockback there; a slot
// number says nothing without its list. level is 16 and the last slot, spawny, is 41.
enum Id : int32_t { VELDORA_GLOBAL_SLOTS(VELDORA_ENUM_NAME) };
}

// Also the length of kVeldoraObjects, as both come from the same list, so a loop from 0 up to this
// count may subscript that table. The none enumerator adds nothing, because it is written in the
// enum and not in the list. The last valid index is 49.
constexpr int32_t VELDORA_OBJECT_COUNT = 0 VELDORA_OBJECTS(VELDORA_COUNT_ONE);
// Counts sprites, not images: spr_orc_attack adds one here but fifteen PNG files on disk. The
// number of frame files is the sum of the frames column instead. Valid sprite indices run from 0
// to 108; none and own lie outside the range.
constexpr int32_t VELDORA_SPRITE_COUNT = 0 VELDORA_SPRITES(VELDORA_COUNT_ONE);
// Counts the entries of the list, not the recipes that make the sounds. The two are matched by
// name when the generator runs, so a new entry with a corrected count still compiles without a
// recipe and is reported only then.
constexpr int32_t VELDORA_SOUND_COUNT = 0 VELDORA_SOUNDS(VELDORA_COUNT_ONE);
// Comes to 5 although the folder receives two font files, because an entry stands for a file at
// one size. Use it for ranges of VFont values, not for the number of files.
constexpr int32_t VELDORA_FONT_COUNT = 0 VELDORA_FONTS(VELDORA_COUNT_ONE);
// Expands to 0 +1 +1 +1, so valid room indices are 0, 1 and 2. Rooms() does not loop up to this
// count, so raising it does not add a room to game.json.
constexpr int32_t VELDORA_ROOM_COUNT = 0 VELDORA_ROOMS(VELDORA_COUNT_ONE);
// Is also the code id of the first event: the scripts occupy 0 to 36, and 37 is
// cvl_Object_obj_player_Create_0. Adding one script therefore moves all event code ids up by one,
// in VCode, in kVeldoraEvents and in the game.json made from them.
constexpr int32_t VELDORA_SCRIPT_COUNT = 0 VELDORA_SCRIPTS(VELDORA_COUNT_ONE);
// Comes to 168, the 205 code ids asserted below less the 37 scripts. It is the number of rows in
// kVeldoraEvents. An object can contribute several entries or none, so the figure has no fixed
// relation to the object count.
constexpr int32_t VELDORA_EVENT_COUNT = 0 VELDORA_EVENTS(VELDORA_COUNT_ONE);
// One above the highest code id. The ids run without gaps from 0 to 204, the last being
// cvl_Object_obj_menu_Draw_64, so an array with one element per code id needs this many elements.
constexpr int32_t VELDORA_CODE_COUNT = VELDORA_SCRIPT_COUNT + VELDORA_EVENT_COUNT;
// The number of elements needed to hold one value for each instance slot; the last slot is 114.
// The list has no object column, so one numbering covers all objects: hp is slot 21 whichever
// object's instance is asked, and the count does not vary from object to object.
constexpr int32_t VELDORA_INSTANCE_SLOT_COUNT = 0 VELDORA_INSTANCE_SLOTS(VELDORA_COUNT_ONE);
// A range check on a slot has to use the count of the slot's own list. 42 is just past the end for
// globals, whose last slot is 41, but among the instance slots 42 is quality.
constexpr int32_t VELDORA_GLOBAL_SLOT_COUNT = 0 VELDORA_GLOBAL_SLOTS(VELDORA_COUNT_ONE);

// Event types as object event tables number them.
constexpr int32_t VELDORA_EVENT_Create = 0;
// The word after VELDORA_EVENT_ has to match the kind column of the event list letter for letter,
// because VELDORA_EVENT_ROW pastes the two together; a kind without such a constant does not
// compile. Destroy entries all carry the number 0, and EventKey() leaves it out, giving the plain
// key "destroy".
constexpr int32_t VELDORA_EVENT_Destroy = 1;
// Here the number tells several events of one object apart: actor has entries for alarms 6, 3, 2,
// 1 and 0, which become the keys "alarm:6" down to "alarm:0". The alarm numbers in the list lie
// between 0 and 9.
constexpr int32_t VELDORA_EVENT_Alarm = 2;
// An object can have more than one step event: spell_rainbow has numbers 2 and 0. The number
// therefore has to be part of the key ("step:2", "step:0"); under a bare "step" the second entry
// would replace the first in the JSON object.
constexpr int32_t VELDORA_EVENT_Step = 3;
// The only kind whose number refers to another table: it is an index into kVeldoraObjects. The
// list uses 14 (WALL), 12 (enemy), 10 (actor) and 0 (obj_player), so the entry (o_manadrop,
// Collision, 0) becomes the key "collision:obj_player". The number must stay within 0 to 49, as it
// is used as a subscript.
constexpr int32_t VELDORA_EVENT_Collision = 4;
// The value jumps from 4 to 7, so these constants are not consecutive. A loop over kinds, or a
// table with one row per kind, cannot assume that each value in between has a constant; EventKey()
// uses a switch. The list uses the numbers 7, 8 and 10 with this kind.
constexpr int32_t VELDORA_EVENT_Other = 7;
// Entries use the number 0 or 64. LOOT has both, and they are two separate pieces of code with
// their own code ids, written under the keys "draw:64" and "draw:0".
constexpr int32_t VELDORA_EVENT_Draw = 8;
// Used by a single entry, control with number 27. EventKey() reaches this kind through its default
// branch, so a constant added below this one also needs a case there to get a key of its own.
constexpr int32_t VELDORA_EVENT_KeyPress = 9;

// Code ids: the scripts' (0 up), then the events' (cvl_Object_<object>_<kind>_<number>).
namespace VCode {
// Pastes the prefix onto the script's name, so worldIni becomes cvl_Script_worldIni. Scripts and
// events share the one enum below, and the differing prefixes keep a script's enumerator from
// meeting an event's.
#define VELDORA_ENUM_SCRIPT_CODE(name) cvl_Script_##name,
// Joins the three columns into one identifier: X(actor, Alarm, 6) gives cvl_Object_actor_Alarm_6.
// The number column therefore has to be a plain literal; an expression such as VObject::WALL
// cannot be pasted into a name. Listing the same object, kind and number twice would declare one
// enumerator twice, so the build stops on a duplicate event.
#define VELDORA_ENUM_EVENT_CODE(object, kind, number) cvl_Object_##object##_##kind##_##number,
// Both lists go into one enum, so a single number identifies any script or event: scripts take 0
// to 36, and events continue with 37 to 204. The scripts must stay first, because Scripts() writes
// a script's index as its code_id without looking here. game.json stores these numbers, so after a
// change in the order or length of either list the folder has to be generated again to match the
// code.
enum Id : int32_t { VELDORA_SCRIPTS(VELDORA_ENUM_SCRIPT_CODE) VELDORA_EVENTS(VELDORA_ENUM_EVENT_CODE) };
#undef VELDORA_ENUM_SCRIPT_CODE
#undef VELDORA_ENUM_EVENT_CODE
}  // namespace VCode

// One row of the object list. Rows are filled by position from VELDORA_OBJECT_ROW, so the order of
// the fields here has to match the order in that macro; exchanging two int32_t fields would still
// compile but would swap their values.
struct VeldoraObjectInfo {
    // Points at a string literal made from the list entry, so it lasts as long as the program and
    // is not freed. Parents, placed instances and collision keys in game.json refer to the object
    // by this text, capitals included, as in WALL and LOOT.
    const char* name;
    // May refer to a later row: obj_player (0) has the parent friendly (11), whose parent is actor
    // (10), where the chain ends. For obj_skeleton the chain is monster (7), enemy (12), actor
    // (10). Code that walks the table from the start cannot assume that a parent was handled
    // before its children.
    int32_t parent;  // object index or -1
    // An object can do without a sprite and still be visible: control has none, yet its visible
    // flag is set and it has a Draw event of its own. Test for -1 before looking the sprite up;
    // the generator omits the key in that case.
    int32_t sprite;  // sprite index or -1
    // Lets objects with different pictures share one shape: obj_player and obj_orc both use the 11
    // by 11 mask_humanoid, although their sprites are 32 by 32 and 42 by 42. A mask may also stand
    // without a sprite, as in spell_thunderstrike with mask_48c. The list's own and none both
    // arrive here as -1, so the row no longer tells which was written.
    int32_t mask;    // sprite index, or -1 for the sprite itself
    // False for spell_frost_blitz, o_spell_slam, spell_volley, spell_multishot and
    // o_spellhitbox_piercing_arrow. Those five do have a sprite, so a sprite index in the row is
    // no sign that the flag is set; the two columns are independent.
    bool visible;
    // Set for WALL and for its children obj_wall1 and obj_wall_thin. The children repeat it in
    // their own rows, because the generator writes each row as it stands and copies nothing from
    // the parent's row. A further wall object has to set it itself.
    bool solid;
    // Zero for all objects but two: control has -999999 and obj_portal -99999. The type has to be
    // signed, and 16 bits would be too few for these values.
    int32_t depth;
};
// One row of the sprite list. The generator walks this table twice, once to paint and save the
// frames and once to list them in game.json, so a single row decides both. The sprite's index is
// not stored, as it is the row's position.
struct VeldoraSpriteInfo {
    // Also the stem of the frame files: mask_arrow with its one frame is saved as
    // sprites/mask_arrow_0.png. IsPrecise() in the generator compares with five of these names in
    // full, so renaming one of them has to be repeated there, or the sprite is written with
    // "precise" false.
    const char* name;
    // The size of a single frame, not of all frames side by side: spr_ghost_attack is 64 by 32 for
    // each of its nine frames. The sprite entries in game.json have no size of their own and list
    // only the frame images, so these two values stay on the generator's side.
    int32_t width, height;
    // Kept consistent between an actor's sprites, so that the figure need not shift when one
    // replaces another. spr_ghost_run is 32 wide with x origin 13; spr_ghost_attack is 64 wide
    // with 29, which is 16 more on the left and leaves 35 instead of 19 on the right, also 16
    // more. spr_orc_attack keeps the 19 of spr_orc_idle, so its extra ten columns are all on the
    // right.
    int32_t originX, originY;
    // At least 1 in all rows, with frames numbered from 0: spr_frost_blitz has 5, so its files end
    // in _0 to _4. A 0 would save no picture and leave an empty frame list in game.json. Sprites
    // of one actor may differ in length: the wraith has 10 frames idle, 4 running and 14
    // attacking.
    int32_t frames;
};
// One row of the font list, standing for a font file at one size. The generator reads a row twice,
// to copy the file and to describe the font in game.json, so a font needs no entry anywhere else.
struct VeldoraFontInfo {
    // The name of the resource, not of the typeface: font_title is made from DejaVuSans-Bold.ttf.
    // The row's position is the value of VFont::font_title, so the name and the index come from
    // the same list entry.
    const char* name;
    // A bare file name, because it is joined to two folders: the one the fonts are read from and
    // fonts/ in the game folder. It should stay without a folder part, since the generator makes
    // only fonts/ itself and no folder below it.
    const char* file;
    // Points, not pixels. There are 72 points to an inch, so at the 96 dpi written beside it 8
    // points are about 10.7 pixels and 16 points about 21.3. A change of either figure changes the
    // size on screen.
    int32_t points;
    // Does not select the file: the two rows that set it also name DejaVuSans-Bold.ttf themselves.
    // The generator only passes the flag on, so switching a font to or from bold means changing
    // both columns.
    bool bold;
};
// One row for each event an object has code for; scripts have no rows here. The rows stand in
// code-id order, while a lookup by object goes through the object field, as Objects() does when it
// gathers one object's events.
struct VeldoraEventInfo {
    // Has the same spelling as the event's VCode enumerator, for example
    // "cvl_Object_control_KeyPress_27". The generator does not write it, as game.json refers to
    // the code by codeId alone, so it serves as the readable form of that number.
    const char* codeName;  // the compiled function's name
    // The object that the code was written for, not one that only inherits it. actor has a Step
    // row and obj_skeleton has none, so looking for obj_skeleton's index with Step finds nothing;
    // following parent from obj_skeleton through monster and enemy leads to actor's row.
    int32_t object;
    // Decides how subtype is to be read, so the two have to be compared together: number 0 with
    // Alarm is the alarm numbered 0, while number 0 with Collision is the object obj_player.
    int32_t type;     // VELDORA_EVENT_*
    // Tells apart the rows of one object that have the same type: spell_magic_missile has two
    // Collision rows, 14 and 12. Create and Destroy rows hold 0 here, and the key made for them
    // does not show it.
    int32_t subtype;  // its number
    // Equals VELDORA_SCRIPT_COUNT plus the row's position: row 0, obj_player's Create, has 37, and
    // row 13, actor's Create, has 50. To get from a code id to its row, subtract the script count;
    // a result below 0 means that the id belongs to a script.
    int32_t codeId;
};

// The list writes resource names bare, and this macro puts the right namespace before each, so
// none in the parent column is VObject::none and in the sprite column VSprite::none. A misspelt
// name is not found and does not compile. The enums are complete by this point, so a row may name
// an object that comes later. The 1 and 0 columns become bools through != 0. The first row comes
// out as {"obj_player", 11, 0, 23, true, false, 0}.
#define VELDORA_OBJECT_ROW(name, parent, sprite, mask, visible, solid, depth)                                          \
    {#name, VObject::parent, VSprite::sprite, VSprite::mask, visible != 0, solid != 0, depth},
// Subscript it with a VObject value other than none. inline lets several source files include this
// header and still share one table, and constexpr fixes the contents at compile time, so the table
// can be read during start-up without regard to initialisation order.
inline constexpr VeldoraObjectInfo kVeldoraObjects[] = {VELDORA_OBJECTS(VELDORA_OBJECT_ROW)};
#undef VELDORA_OBJECT_ROW

// Copies the numbers in as they stand and makes a string of the name: the spr_arrow entry becomes
// {"spr_arrow", 32, 32, 16, 16, 1}. Four of the five numbers are sizes or origins of the same
// type, so a pair exchanged in the list still compiles and shows only in the result.
#define VELDORA_SPRITE_ROW(name, width, height, originX, originY, frames)                                              \
    {#name, width, height, originX, originY, frames},
// Stands in the order of VSprite, which is how the sprite and mask indices of an object row find
// their names: index 23 is mask_humanoid. none and own are both -1 and have no row, so an index
// has to be tested for being at least 0 before it is used here.
inline constexpr VeldoraSpriteInfo kVeldoraSprites[] = {VELDORA_SPRITES(VELDORA_SPRITE_ROW)};
#undef VELDORA_SPRITE_ROW

// The file column is already a quoted string in the list and goes in as it is; with a # like the
// one before name, the quote marks would become part of the file name. The name column is a bare
// word, since the enum needs it as an identifier, and # makes the string from it.
#define VELDORA_FONT_ROW(name, file, points, bold) {#name, file, points, bold != 0},
// A row's position is its VFont value, and the generator writes the fonts in this order, so the
// position in game.json's font array is the same number. Inserting a font in the middle moves
// those after it in both places at once.
inline constexpr VeldoraFontInfo kVeldoraFonts[] = {VELDORA_FONTS(VELDORA_FONT_ROW)};
#undef VELDORA_FONT_ROW

// Serves the lists whose only column is the name, so their tables are plain arrays of strings. #
// keeps the spelling of the list: snd_shildtoss stays as it is, and whatever refers to the sound
// by text has to use the same letters.
#define VELDORA_NAME_ROW(name, ...) #name,
// One string gives the sound's resource name, its WAV file name and the text by which its recipe
// is found. Changing a name in the list therefore calls for the same change in the recipe table,
// while the file name and the game.json entry follow by themselves.
inline constexpr const char* kVeldoraSounds[] = {VELDORA_SOUNDS(VELDORA_NAME_ROW)};
// Supplies only the name when a room is written. Size, views and placed instances are not part of
// the list; they are arguments in Rooms() of the generator, so that is the place to change a
// room's layout.
inline constexpr const char* kVeldoraRooms[] = {VELDORA_ROOMS(VELDORA_NAME_ROW)};
// Has one element, read as kVeldoraPaths[VPath::path_itemflip]. Because the reader goes through
// the enumerator, renaming the path in the list makes that line fail to compile instead of leaving
// an old name in game.json.
inline constexpr const char* kVeldoraPaths[] = {VELDORA_PATHS(VELDORA_NAME_ROW)};
// Holds the text "tileset_1" with no folder or extension. It cannot be used as a path by itself:
// the generator writes the image's path as a separate value next to this name.
inline constexpr const char* kVeldoraBackgrounds[] = {VELDORA_BACKGROUNDS(VELDORA_NAME_ROW)};
// Holds the names without the cvl_Script_ prefix. The position is both the script index and the
// code id: the generator writes element 29 as the name dunGen with code_id 29. The array therefore
// has to be read in place, since a sorted or filtered copy would lose the ids.
inline constexpr const char* kVeldoraScripts[] = {VELDORA_SCRIPTS(VELDORA_NAME_ROW)};
// Leads from a slot number back to the variable's name: element 21 is "hp". The generator does not
// use it, as game.json has no list of variables. The text keeps upper and lower case apart, so the
// names ID and SPEED have to be compared as written.
inline constexpr const char* kVeldoraInstanceSlots[] = {VELDORA_INSTANCE_SLOTS(VELDORA_NAME_ROW)};
// Subscript it with VGlobal values only. A VSlot value compiles too, because unscoped enums
// convert to integers, but it names another variable: VSlot::hp is 21, and element 21 here is
// "p_manadrop".
inline constexpr const char* kVeldoraGlobalSlots[] = {VELDORA_GLOBAL_SLOTS(VELDORA_NAME_ROW)};
#undef VELDORA_NAME_ROW

// Makes five fields from three columns. Neighbouring string literals join into one, so X(LOOT,
// Draw, 64) gives the name "cvl_Object_LOOT_Draw_64", object 38, type 8, number 64 and the
// matching VCode value. The text and the id are built from the same three words, so they cannot
// disagree. An unknown object or kind fails to compile, because the constant it would refer to
// does not exist.
#define VELDORA_EVENT_ROW(object, kind, number)                                                                        \
    {"cvl_Object_" #object "_" #kind "_" #number, VObject::object, VELDORA_EVENT_##kind, number,                       \
     VCode::cvl_Object_##object##_##kind##_##number},
// Has to stand below VObject, the event type constants and VCode, as its rows use all three.
// Objects without an entry, such as boss and PICKUP, have no row at all, so a search by object
// must cope with finding nothing. Objects() reads all 168 rows once for each of the 50 objects.
inline constexpr VeldoraEventInfo kVeldoraEvents[] = {VELDORA_EVENTS(VELDORA_EVENT_ROW)};
#undef VELDORA_EVENT_ROW

#undef VELDORA_ENUM_NAME
#undef VELDORA_COUNT_ONE

// Adding or removing an entry stops the build until the number here is changed as well. That is
// the moment to look at what is kept in step by hand: the room calls, the sound recipes and the
// object numbers in collision entries. Exchanging two entries leaves the counts as they are and
// passes, although it changes indices. The path and background lists are not counted here.
static_assert(VELDORA_OBJECT_COUNT == 50 && VELDORA_SPRITE_COUNT == 109 && VELDORA_SOUND_COUNT == 27 &&
              VELDORA_FONT_COUNT == 5 && VELDORA_ROOM_COUNT == 3 && VELDORA_SCRIPT_COUNT == 37);
// The 205 code ids are 37 scripts and 168 events. Trading a script for an event would leave this
// sum unchanged, but the script count asserted above would no longer fit. A new variable in either
// slot list changes 115 or 42; placed at the end of its list, it leaves the existing slot numbers
// as they are.
static_assert(VELDORA_CODE_COUNT == 205 && VELDORA_INSTANCE_SLOT_COUNT == 115 && VELDORA_GLOBAL_SLOT_COUNT == 42);
