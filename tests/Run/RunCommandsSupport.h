// The world of the instance-command tests: the small world of the object tests with a lent 16 x 16
// sprite (index 0, origin 0, not precise) so that instances have shapes, and builtins through
// which events call the commands: cmd_create(object), cmd_destroy() (self), cmd_destroy_other().
#pragma once

#include <memory>

#include "Object/WorldTestSupport.h"
#include "Run/Run_Commands.h"
#include "Graphics/Graphics_Interface.h"
#include "Sprite/SpriteShapes.h"
#include "Sprite/Sprite_Table.h"

inline void RunCommandBuiltins()
{
    static const TestBuiltin kBuiltins[] = {
        {"cmd_create",
         [](ScriptValue* result, CGameInstance*, CGameInstance*, int32_t, ScriptValue* args) {
             CGameInstance* made = Run_CreateInstance(Arg_GetInt32(&args[0], 1), 0, 0);
             *result = ScriptValue::Real(made != nullptr ? made->i_id : -4);
         },
         1},
        {"cmd_destroy",
         [](ScriptValue*, CGameInstance* self, CGameInstance*, int32_t, ScriptValue*) { Run_DestroyInstance(self); },
         0},
        {"cmd_destroy_other",
         [](ScriptValue*, CGameInstance*, CGameInstance* other, int32_t, ScriptValue*) { Run_DestroyInstance(other); },
         0},
    };
    AddMissingTestBuiltins(kBuiltins);
}

class CommandsWorldTest : public WorldTest {
protected:
    void SetUp() override
    {
        RunCommandBuiltins();
        WorldTest::SetUp();
        m_sprite = Sprite_Install(0, BoxSprite16());
    }
    void TearDown() override
    {
        WorldTest::TearDown();
        Sprite_FreeTable();
        m_sprite = nullptr;
    }

    // An object whose instances have the 16 x 16 shape.
    int32_t MakeShaped(const char* name, bool solid = false, std::initializer_list<WorldEventSource> events = {})
    {
        const int32_t index = MakeObject(name, -1, events);
        Object_FindByIndex(index)->spriteIndex = 0;
        Object_FindByIndex(index)->SetSolid(solid);
        return index;
    }

    CSprite* m_sprite = nullptr;  // owned by the sprite table
};
