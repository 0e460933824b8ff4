// The world of the "Game.." family tests: the Misc world with the family registered, a lent
// 16 x 16 sprite (index 0, origin 0, not precise) so that instances of shaped objects have boxes,
// an empty path table and no motion grids; builtins are called with self as the calling instance.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Function/Function_Game.h"
#include "Function/MiscTestSupport.h"
#include "Motion/Motion_Grid.h"
#include "Motion/Motion_Planner.h"
#include "Path/Path_Main.h"
#include "Graphics/Graphics_Interface.h"
#include "Sprite/SpriteShapes.h"
#include "Sprite/Sprite_Table.h"

class GameWorldTest : public MiscEngineTest {
protected:
    void SetUp() override
    {
        int32_t id = -1;
        if (!Code_Function_Find("move_random", &id))
            InitGameFunctions();
        MiscEngineTest::SetUp();
        m_sprite = Sprite_Install(0, BoxSprite16());
        Path_FreeAll();
        Path_Init();
        MotionGrid_DestroyAll();
    }
    void TearDown() override
    {
        MotionGrid_DestroyAll();
        Motion_ResetPotentialSettings();
        Path_FreeAll();
        MiscEngineTest::TearDown();
        Sprite_FreeTable();
        m_sprite = nullptr;
    }
    int32_t MakeShaped(const char* name, bool solid, std::initializer_list<WorldEventSource> events = {})
    {
        const int32_t index = MakeObject(name, -1, events);
        Object_FindByIndex(index)->spriteIndex = 0;
        Object_FindByIndex(index)->SetSolid(solid);
        return index;
    }
    // A prepared room with a mover at (0, 0), a solid wall at (100, 0) and a ghost (not solid) at
    // (0, 100): the mover instance and the wall's and ghost's objects.
    struct MoverScene {
        CGameInstance* self;
        int32_t wall, ghost;
    };
    MoverScene MoverWallAndGhost()
    {
        const int32_t mover = MakeShaped("obj_mover", false);
        const MoverScene scene{nullptr, MakeShaped("obj_wall", true), MakeShaped("obj_ghost", false)};
        Prepare();
        CGameInstance* self = Create(mover, 0, 0);
        Create(scene.wall, 100, 0);
        Create(scene.ghost, 0, 100);
        return {self, scene.wall, scene.ghost};
    }
    double Answer(CGameInstance* self, const char* name, std::vector<ScriptValue> args)
    {
        ScriptValue result = CallOn(self, name, std::move(args));
        const double real = result.Kind() == VALUE_REAL ? result.real : -999;
        ScriptValue::Free(&result);
        return real;
    }

    CSprite* m_sprite = nullptr;  // owned by the sprite table
};
