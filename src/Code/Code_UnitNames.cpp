// The code units' names shared by the run-time and packgame.
#include "Code/Code_UnitNames.h"

#include <cctype>

// A flag marks the first part, because testing for an empty name would lose the dot after an empty
// first part: "" and "a" give ".a".
std::string Code_JoinUnitName(std::initializer_list<std::string_view> parts)
{
    std::string name;
    bool first = true;
    for (std::string_view part : parts) {
        if (!first)
            name += '.';
        name += part;
        first = false;
    }
    // Blanks are replaced after the joining, which covers every part: room "my room" with index 2
    // gives "Instance.my_room.2".
    for (char& c : name) {
        // std::isspace is undefined for negative values other than EOF, hence the cast.
        if (std::isspace(static_cast<unsigned char>(c)))
            c = '_';
    }
    return name;
}

std::string Code_ScriptUnitName(std::string_view script)
{
    return Code_JoinUnitName({"Script", script});
}

std::string Code_RoomUnitName(std::string_view room)
{
    return Code_JoinUnitName({"Room", room});
}

std::string Code_InstanceUnitName(std::string_view room, size_t index)
{
    return Code_JoinUnitName({"Instance", room, std::to_string(index)});
}

std::string Code_TimelineUnitName(std::string_view timeline, int32_t step)
{
    return Code_JoinUnitName({"Timeline", timeline, std::to_string(step)});
}
