// Views: following an instance once a frame, and the view mappings and port scales that drawing
// and the mouse use. Main thread only.
#pragma once

#include <cstdint>

class CGameRoom;

// Once a frame before the current room is drawn: the views follow their instances, then the
// view mappings and port scales are set. Nothing without a current room.
void Room_UpdateViews();
// The same for `room` (nullptr: nothing).
void Room_UpdateViewsOf(CGameRoom* room);
// The first pass alone: every visible view of a room with views enabled moves toward its
// instance (a view object from INSTANCE_ID_FIRST up is an instance id, a smaller one an object
// index) within its borders, the room and its speed limits.
void Room_FollowViews(CGameRoom& room);

// The port scales: application-surface size over the size of the ports' bounding box; 1 when reset.
float Room_GetPortScaleX();
float Room_GetPortScaleY();
void Room_SetPortScale(float x, float y);
