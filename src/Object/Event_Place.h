// Work of the world for one instance that may run outside any event (making its physics body when a
// room starts or an instance is made). While it lasts, a report raised outside any event names the
// work and the instance, not the event that ran last; inside an event or a time line's moment the
// running code keeps the report. Main thread only.
#pragma once

#include "Script/Script_Host.h"

class CGameInstance;

class CEventPlace {
public:
    CEventPlace(const char* place, const CGameInstance* instance);
    ~CEventPlace();
    CEventPlace(const CEventPlace&) = delete;
    CEventPlace& operator=(const CEventPlace&) = delete;

private:
    CurrentEventState m_saved;
    const char* m_savedPlace;
    bool m_outside;
};
