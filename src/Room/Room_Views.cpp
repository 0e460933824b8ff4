// Views following instances, the view mappings and the port scales.
#include "Room/Room_Views.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "Object/Instance_Main.h"
#include "Object/Instance_Room.h"
#include "Object/Object_Main.h"
#include "Room/Room_Main.h"
#include "Run/Run_State.h"
#include "Graphics/Graphics_Interface.h"

namespace {

float s_portScaleX = 1;
float s_portScaleY = 1;

bool IsLive(const CGameInstance* instance)
{
    return instance != nullptr && instance->i_marked == 0 && instance->i_deactivated == 0;
}

// The instance a view follows: by id, or the first live instance of the object or a descendant.
const CGameInstance* FollowedInstance(int32_t object)
{
    if (object >= INSTANCE_ID_FIRST) {
        const CGameInstance* instance = Instance_FindById(object);
        return IsLive(instance) ? instance : nullptr;
    }
    const CObjectType* type = object >= 0 ? Object_FindByIndex(object) : nullptr;
    if (type == nullptr)
        return nullptr;
    for (auto* node = type->AllInstances().Head(); node != nullptr; node = node->next)
        if (IsLive(node->data))
            return node->data;
    return nullptr;
}

// A coordinate rounded to the nearest integer (ties to even), kept within int32.
int64_t RoundPosition(float value)
{
    if (std::isnan(value))
        return 0;
    const double rounded = std::nearbyint(static_cast<double>(value));
    return static_cast<int64_t>(std::clamp(rounded, static_cast<double>(INT32_MIN), static_cast<double>(INT32_MAX)));
}

// One axis of the follow: the position keeping the instance `border` inside the view, or
// centring it when the borders meet; then held in the room and to the speed. 64-bit throughout
// so that no script-set value overflows.
int32_t FollowAxis(int64_t position, int64_t view, int64_t size, int64_t border, int64_t roomSize, int64_t speed)
{
    int64_t next = view;
    if (2 * border < size) {
        if (position - border < view)
            next = position - border;
        else if (position + border > view + size)
            next = position + border - size;
    } else {
        next = position - size / 2;
    }
    if (next < 0)
        next = 0;
    if (next + size > roomSize)
        next = roomSize - size;
    if (speed >= 0) {
        if (next > view + speed)
            next = view + speed;
        else if (next < view - speed)
            next = view - speed;
    }
    return static_cast<int32_t>(std::clamp<int64_t>(next, INT32_MIN, INT32_MAX));
}

void SetMappings(const CGameRoom& room)
{
    int64_t left = 999999, top = 999999, right = -999999, bottom = -999999;
    for (int32_t i = 0; i < ROOM_SLOTS; ++i) {
        const RoomView& view = room.views[i];
        GR_Window_ClearViewMapping(i);
        if (!view.visible || view.surface >= 0)
            continue;
        GR_Window_SetViewMapping(i, view.portX, view.portY, view.portWidth, view.portHeight,
                                 static_cast<float>(view.viewX), static_cast<float>(view.viewY),
                                 static_cast<float>(view.viewWidth), static_cast<float>(view.viewHeight), view.angle,
                                 view.surface);
        left = std::min<int64_t>(left, view.portX);
        top = std::min<int64_t>(top, view.portY);
        right = std::max<int64_t>(right, static_cast<int64_t>(view.portX) + view.portWidth);
        bottom = std::max<int64_t>(bottom, static_cast<int64_t>(view.portY) + view.portHeight);
    }
    // No port, or ports of no width or height: the scales stay as they were rather than
    // coming out negative or infinite.
    if (right <= left || bottom <= top)
        return;
    s_portScaleX = static_cast<float>(GR_ApplicationSurface.width) / static_cast<float>(right - left);
    s_portScaleY = static_cast<float>(GR_ApplicationSurface.height) / static_cast<float>(bottom - top);
}

}  // namespace

float Room_GetPortScaleX()
{
    return s_portScaleX;
}

float Room_GetPortScaleY()
{
    return s_portScaleY;
}

void Room_SetPortScale(float x, float y)
{
    s_portScaleX = x;
    s_portScaleY = y;
}

void Room_FollowViews(CGameRoom& room)
{
    if (!room.viewsEnabled)
        return;
    for (RoomView& view : room.views) {
        if (!view.visible)
            continue;
        const CGameInstance* instance = FollowedInstance(view.object);
        if (instance == nullptr)
            continue;
        const int32_t x =
            FollowAxis(RoundPosition(instance->i_x), view.viewX, view.viewWidth, view.hborder, room.width, view.hspeed);
        const int32_t y = FollowAxis(RoundPosition(instance->i_y), view.viewY, view.viewHeight, view.vborder,
                                     room.height, view.vspeed);
        view.viewX = x;
        view.viewY = y;
    }
}

void Room_UpdateViewsOf(CGameRoom* room)
{
    if (room == nullptr)
        return;
    if (!room->viewsEnabled) {
        for (int32_t i = 0; i < ROOM_SLOTS; ++i)
            GR_Window_ClearViewMapping(i);
        return;
    }
    Room_FollowViews(*room);
    SetMappings(*room);
}

void Room_UpdateViews()
{
    Room_UpdateViewsOf(Run_CurrentRoom());
}
