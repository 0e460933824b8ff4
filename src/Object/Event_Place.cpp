#include "Object/Event_Place.h"

#include "Object/Event_Perform.h"
#include "Object/Instance_Main.h"

CEventPlace::CEventPlace(const char* place, const CGameInstance* instance)
    : m_saved(g_CurrentEvent), m_savedPlace(g_CurrentPlace)
{
    // Between events the current-event values are those of the last event run (or compiled).
    m_outside = g_EventDepth == 0 && g_CurrentEvent.type != EVENT_TYPE_TIMELINE &&
                g_CurrentEvent.type != EVENT_TYPE_SHADER && instance != nullptr;
    if (!m_outside)
        return;
    g_CurrentEvent.type = EVENT_TYPE_PLACE;
    g_CurrentEvent.number = instance->i_id;
    g_CurrentEvent.object = instance->i_objindex;
    g_CurrentEvent.action = 0;
    g_CurrentPlace = place;
}

CEventPlace::~CEventPlace()
{
    if (!m_outside)
        return;
    g_CurrentEvent = m_saved;
    g_CurrentPlace = m_savedPlace;
}
