// What veldora's interface tests read: the boxes of the pixels of one colour on the back buffer,
// the sounds started in each step (from the audio engine's voices), and a gameroom without the
// world: the controller, the particle set-up and the player's own events stand still (the player
// is a plain holder of its variables), and the controller's Draw GUI runs the heads-up display.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "Function/Function_Data_Structures_Typed.h"
#include "Function/Function_Data_Structures_Grid.h"
#include "Function/Function_Game.h"
#include "Sound/Audio_Voice.h"
#include "Veldora/VeldoraGame.h"
#include "Veldora/VeldoraScreen.h"
#include "Veldora_Binding.h"
#include "Veldora_Code.h"
#include "Veldora_Colours.h"
#include "Veldora_CodeTable.h"
#include "Veldora_Program.h"

// Key codes the interface tests press.
inline constexpr int32_t kKeyR = 82;
inline constexpr int32_t kKeyEscape = 27;

// The sounds started since the last look, read from the voices the audio engine handed out.
class VeldoraSoundLog {
public:
    VeldoraSoundLog() { Started(); }
    std::vector<int32_t> Started()
    {
        std::vector<int32_t> sounds;
        uint32_t newest = m_seen;
        for (const auto& voice : Audio_Voices()) {
            // A voice keeps its sound and id when it has finished, until it is handed out again.
            if (voice->voiceId <= m_seen || voice.get() == Audio_MusicVoice())
                continue;
            sounds.push_back(voice->assetIndex);
            newest = std::max(newest, voice->voiceId);
        }
        m_seen = newest;
        return sounds;
    }

private:
    uint32_t m_seen = 0;
};

// The game with readings of its screen.
class VeldoraScreenTest : public VeldoraGameTest {
protected:
    // The back buffer as a screen.
    static VeldoraScreen Screen()
    {
        VeldoraScreen screen;
        screen.pixels = BackBuffer(&screen.width, &screen.height);
        return screen;
    }
    // The box of the pixels of `colour` (0xBBGGRR) inside [x0, x1) x [y0, y1).
    static VeldoraBox ColourBox(uint32_t colour, int32_t x0 = 0, int32_t y0 = 0, int32_t x1 = 1 << 20,
                                int32_t y1 = 1 << 20)
    {
        return Veldora_ColourBox(Screen(), colour, x0, y0, x1, y1);
    }
    // The screen word (0xRRGGBB) at (x, y); 0 outside.
    static uint32_t Pixel(int32_t x, int32_t y) { return Screen().At(x, y); }
};

// A game whose gameroom holds no world: see the top of the file.
class VeldoraQuietRoomTest : public VeldoraScreenTest {
protected:
    void InstallProgram() override
    {
        const CompiledProgram& program = Veldora_Program();
        std::copy(g_VeldoraCodeTable, g_VeldoraCodeTable + VELDORA_CODE_COUNT, m_table.begin());
        for (const VeldoraEventInfo& event : kVeldoraEvents) {
            if (event.object == VObject::control || event.object == VObject::particle_control ||
                event.object == VObject::obj_player || event.object == VObject::actor ||
                event.object == VObject::friendly)
                m_table[event.codeId].function = StandStill;
        }
        m_table[VCode::cvl_Object_control_Draw_64].function = DrawDisplay;
        m_program = program;
        m_program.table = m_table.data();
        Code_SetCompiledProgram(&m_program);
    }

    // Enters the gameroom (one step) with a spell table of Frost Blitz (spell 1) and Whirlwind
    // (spell 2): the slots' icons are looked up in it, and the run makes it before any player.
    void EnterGameroom()
    {
        GotoGameroom();
        MakeSpellTable({VObject::spell_frost_blitz, VObject::spell_whirlwind});
    }
    // A player at (x, y) with the given health and mana and empty spell slots.
    CGameInstance* MakePlayer(double x, double y, double hp = 17, double maxhp = 17, double mana = 10,
                              double maxmana = 10)
    {
        Game_InstanceCreate(static_cast<float>(x), static_cast<float>(y), VObject::obj_player);
        CGameInstance* player = InstancesOf(VObject::obj_player).back();
        SetSlot(player, VSlot::hp, hp);
        SetSlot(player, VSlot::maxhp, maxhp);
        SetSlot(player, VSlot::mana, mana);
        SetSlot(player, VSlot::maxmana, maxmana);
        for (int32_t n = 0; n < 4; ++n) {
            const CValue empty(n == 0 ? static_cast<double>(VObject::spell_strike) : -4.0);
            const CValue ready(0.0);
            ScriptValue::SetElement(&Slot(player, VSlot::spell), &empty.Value(), n);
            ScriptValue::SetElement(&Slot(player, VSlot::cooldown), &ready.Value(), n);
        }
        return player;
    }

private:
    // A spell table of the run's shape: row 1 of column n holds spell n's object, column 0 "None"
    // (-4); the grid is freed with the game.
    void MakeSpellTable(const std::vector<int32_t>& spells)
    {
        m_spellGrid = Ds_GridCreate(50, 10);
        const ScriptValue none = ScriptValue::Real(-4.0);
        Ds_GridSet(m_spellGrid, 0, 1, &none);
        for (size_t n = 0; n < spells.size(); ++n) {
            const ScriptValue spell = ScriptValue::Real(static_cast<double>(spells[n]));
            Ds_GridSet(m_spellGrid, static_cast<int32_t>(n + 1), 1, &spell);
        }
        SetGlobal(VGlobal::spellIndex, static_cast<double>(m_spellGrid));
    }

    static void StandStill(CGameInstance*, CGameInstance*) {}
    static void DrawDisplay(CGameInstance* self, CGameInstance* other) { CallScript(cvl_Script_GUIdraw, self, other); }

    std::array<CompiledCodeEntry, VELDORA_CODE_COUNT> m_table{};
    CompiledProgram m_program{};
    int32_t m_spellGrid = -1;
};
