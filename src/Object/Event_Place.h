// What the world runs outside any event, named for error reports while the object lives (the
// `place` of g_CurrentEvent): a room's or an instance's creation code, or the making of an
// instance's physics body. An event or a time-line moment that runs meanwhile clears the place for
// its own run, so a report raised in it names that event. Main thread only.
#pragma once

#include <string>

#include "Script/Script_Host.h"

class CGameInstance;

class CEventPlace {
public:
    enum class EScope {
        // Named whatever runs around it (the code of a creation code is not an event's).
        Always,
        // Work that also happens inside events and time-line moments (an instance made by their code
        // gets its body there): named only outside them; inside one, the running code keeps the report.
        OutsideEvents,
    };

    // Work or code for one instance; nothing is named without an instance.
    CEventPlace(const char* what, const CGameInstance* instance, EScope scope);
    // A room's own code.
    CEventPlace(const char* what, const std::string& roomName);
    ~CEventPlace();
    CEventPlace(const CEventPlace&) = delete;
    CEventPlace& operator=(const CEventPlace&) = delete;

private:
    void Enter();

    CurrentPlace m_place;
    std::string m_roomName;
    const CurrentPlace* m_saved = nullptr;
    bool m_entered = false;
};
