// A small world of instances installed in place of the stand-in world, for tests and for the
// differential fuzz target (no test framework needed).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Object/Instance_World.h"
#include "Variable/Variable_Main.h"

struct FakeInstance {
    int32_t id = 0;
    int32_t object = 0;
    bool marked = false;  // for destruction
    bool active = true;
    CVariableList variables;

    CGameInstance* Handle() { return reinterpret_cast<CGameInstance*>(this); }
    static FakeInstance* Of(CGameInstance* instance) { return reinterpret_cast<FakeInstance*>(instance); }
    bool Live() const { return !marked && active; }
};

// Installs itself as the world while it exists. Instances of the room list are visited in the
// order they were added; deferred ones (changed object, activated) after the object's own.
class CFakeWorld {
public:
    CFakeWorld();
    ~CFakeWorld();
    CFakeWorld(const CFakeWorld&) = delete;
    CFakeWorld& operator=(const CFakeWorld&) = delete;

    // A new instance of the object in the room list; ids count from 100001.
    FakeInstance& Add(int32_t object);
    // A new instance that changed to the object or was activated during the current pass.
    FakeInstance& AddChanged(int32_t object);
    FakeInstance& AddActivated(int32_t object);

    // The real value of a user variable of the instance (-999 when it holds no real).
    static double Real(FakeInstance& instance, int32_t id);

private:
    FakeInstance& Make(int32_t object, std::vector<FakeInstance*>& list);

    static int32_t ForEachTarget(int32_t target, uint32_t lists, WorldInstanceVisitor visit, void* user);
    static CGameInstance* FindInstance(int32_t id);
    static CVariableList* Variables(CGameInstance* instance);

    std::vector<std::unique_ptr<FakeInstance>> m_all;
    std::vector<FakeInstance*> m_room;
    std::vector<FakeInstance*> m_changed;
    std::vector<FakeInstance*> m_activated;
    int32_t m_nextId = 100001;
    static CFakeWorld* s_current;
};
