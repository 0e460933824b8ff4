#include "Object/Event_Place.h"

#include "Object/Event_Perform.h"
#include "Object/Instance_Main.h"

CEventPlace::CEventPlace(const char* what, const CGameInstance* instance, EScope scope)
{
    if (instance == nullptr)
        return;
    // Between events the current-event values are those of the last event run (or compiled); while
    // a moment runs or a shader compiles, they are its own.
    const bool inside =
        g_EventDepth != 0 || g_CurrentEvent.type == EVENT_TYPE_TIMELINE || g_CurrentEvent.type == EVENT_TYPE_SHADER;
    if (scope == EScope::OutsideEvents && inside)
        return;
    m_place.what = what;
    m_place.instance = instance->i_id;
    m_place.object = instance->i_objindex;
    Enter();
}

CEventPlace::CEventPlace(const char* what, const std::string& roomName) : m_roomName(roomName)
{
    m_place.what = what;
    m_place.room = m_roomName.c_str();
    Enter();
}

void CEventPlace::Enter()
{
    m_saved = g_CurrentEvent.place;
    g_CurrentEvent.place = &m_place;
    m_entered = true;
}

CEventPlace::~CEventPlace()
{
    if (m_entered)
        g_CurrentEvent.place = m_saved;
}
