// The world of the "Game.." family tests that need a room of a real size: the packed "rooms" game
// started with the family registered, a plain instance as self, and builtins called through the
// builtin table for self.
#pragma once

#include <vector>

#include "Base/Base_CommandLineOptions.h"
#include "Function/FunctionTestSupport.h"
#include "Function/Function_DataInterface.h"
#include "Run/RunTestSupport.h"
#include "Sprite/SpriteShapes.h"
#include "Sprite/Sprite_Table.h"
#include "Support/Support_Random.h"

class GameRoomTest : public PackedGameTest {
protected:
    void SetUp() override
    {
        int32_t id = -1;
        if (!Code_Function_Find("move_wrap", &id))
            InitGameFunctions();
        PackedGameTest::SetUp();
        m_savedShowErrors = g_Options.showErrors;
        g_Options.showErrors = 0;
        StartGame(false);
        m_room = Run_CurrentRoom();
        ASSERT_NE(m_room, nullptr);
        m_self = m_room->AddInstance(0, 0, 0);
    }
    void TearDown() override
    {
        Sprite_FreeTable();
        g_Options.showErrors = m_savedShowErrors;
        PackedGameTest::TearDown();
    }

    void CallOnSelf(const char* name, std::vector<ScriptValue> args)
    {
        ScriptValue result = CallHandlerExactly(m_self, name, std::move(args));
        ScriptValue::Free(&result);
    }

    // Covers the room with a solid instance, gives self the 16 x 16 sprite at (3, 4), calls the
    // placement builtin `name` with no grid and answers how many random numbers it drew: -1 when
    // self moved or when it drew more than `limit`.
    int32_t DrawsWithoutAFreePlace(const char* name, int32_t limit = 1000)
    {
        Sprite_Install(0, BoxSprite16());
        CGameInstance* cover = m_room->AddInstance(-8, -8, 0);
        cover->SetSpriteIndex(0);
        cover->SetXScale(1000);
        cover->SetYScale(1000);
        cover->i_solid = 1;
        m_self->SetSpriteIndex(0);
        m_self->SetPosition(3, 4);
        constexpr int32_t kSeed = 7;
        Random_Seed(kSeed);
        CallOnSelf(name, {R(0), R(0)});
        if (m_self->i_x != 3 || m_self->i_y != 4)
            return -1;
        const uint32_t after = Random_Next();
        Random_Seed(kSeed);
        for (int32_t k = 0; k <= limit; ++k) {
            if (Random_Next() == after)
                return k;
        }
        return -1;
    }

    CGameRoom* m_room = nullptr;
    CGameInstance* m_self = nullptr;
    uint8_t m_savedShowErrors = 1;
};
