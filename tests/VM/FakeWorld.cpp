/*
 * Answers instance queries from lists that tests fill by hand. The constructor installs static
 * callbacks that reach the world through s_current, so one world at a time can serve, and the
 * destructor uninstalls them. Instances are owned by m_all; the room, changed and activated lists
 * merely point to them.
 */
#include "VM/FakeWorld.h"

CFakeWorld* CFakeWorld::s_current = nullptr;

CFakeWorld::CFakeWorld()
{
    static const WorldInstanceProvider kProvider = {ForEachTarget, FindInstance, Variables};
    s_current = this;
    World_SetInstanceProvider(&kProvider);
}

CFakeWorld::~CFakeWorld()
{
    World_SetInstanceProvider(nullptr);
    s_current = nullptr;
}

FakeInstance& CFakeWorld::Make(int32_t object, std::vector<FakeInstance*>& list)
{
    // Each instance has its own allocation, so returned references and list pointers stay valid
    // when m_all grows.
    m_all.push_back(std::make_unique<FakeInstance>());
    FakeInstance& instance = *m_all.back();
    instance.id = m_nextId++;
    instance.object = object;
    list.push_back(&instance);
    return instance;
}

FakeInstance& CFakeWorld::Add(int32_t object)
{
    return Make(object, m_room);
}

FakeInstance& CFakeWorld::AddChanged(int32_t object)
{
    return Make(object, m_changed);
}

FakeInstance& CFakeWorld::AddActivated(int32_t object)
{
    return Make(object, m_activated);
}

double CFakeWorld::Real(FakeInstance& instance, int32_t id)
{
    ScriptValue value = ScriptValue::Real(0);
    instance.variables.GetVar(id, -1, &value);
    // A value of another kind reads as -999.
    const double real = value.Kind() == VALUE_REAL ? value.real : -999;
    ScriptValue::Free(&value);
    return real;
}

int32_t CFakeWorld::ForEachTarget(int32_t target, uint32_t lists, WorldInstanceVisitor visit, void* user)
{
    int32_t visited = 0;
    const auto walk = [&](const std::vector<FakeInstance*>& list, bool byObject) {
        for (FakeInstance* instance : list) {
            const bool named = target == -3 || (byObject ? instance->object == target : instance->id == target);
            if (!named || !instance->Live())
                continue;
            // Counted before the visit, so an instance whose visitor returns false, ending the
            // whole query, is included.
            ++visited;
            if (!visit(instance->Handle(), user))
                return false;
        }
        return true;
    };
    if (s_current == nullptr || (target < 0 && target != -3))
        return 0;
    // Targets 0 to 99999 match by object and can go on to the changed and activated lists; 100001
    // (an id) or -3 (every instance) covers the room list only.
    const bool byObject = target >= 0 && target < 100000;
    if (!walk(s_current->m_room, byObject) || !byObject)
        return visited;
    if ((lists & WORLD_LISTS_CHANGED) != 0 && !walk(s_current->m_changed, true))
        return visited;
    if ((lists & WORLD_LISTS_ACTIVATED) != 0)
        walk(s_current->m_activated, true);
    return visited;
}

CGameInstance* CFakeWorld::FindInstance(int32_t id)
{
    if (s_current == nullptr)
        return nullptr;
    // Changed and activated instances cannot be found by id.
    for (FakeInstance* instance : s_current->m_room) {
        if (instance->id == id && !instance->marked)
            return instance->Handle();
    }
    return nullptr;
}

CVariableList* CFakeWorld::Variables(CGameInstance* instance)
{
    return &FakeInstance::Of(instance)->variables;
}
