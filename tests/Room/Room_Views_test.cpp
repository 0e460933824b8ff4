// Views following an instance: borders, centring, the room's edges, speed limits, the followed
// instance by id or by object (descendants included), 64-bit safe arithmetic, and the port scales.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>

#include "Object/WorldTestSupport.h"
#include "Room/Room_Main.h"
#include "Room/Room_Views.h"
#include "Graphics/Graphics_Interface.h"

namespace {

// Checks how a view moves to keep an instance inside its borders and how port scales are worked
// out. The fixture builds a parent and a child object, then a level larger than the usual 320 by
// 240 view, so that there is room to scroll. Tests set up view 0 through one helper, run either
// the follow step alone or the whole view update on the level, and compare the resulting position
// or scales.
class RoomViewsTest : public WorldTest {
protected:
    void SetUp() override
    {
        WorldTest::SetUp();
        // The parent comes first because its index is passed on to the child; Prepare runs once
        // both objects exist.
        m_parent = MakeObject("obj_parent", -1);
        m_child = MakeObject("obj_child", m_parent);
        Prepare();
        m_level.width = 1000;
        m_level.height = 800;
        m_level.viewsEnabled = 1;
    }

    // View 0 showing (vx, vy, vw, vh) with borders 32 and no speed limit, following `object`.
    RoomView& View(int32_t vx, int32_t vy, int32_t vw, int32_t vh, int32_t object)
    {
        // The same view is reused by each call, and borders and speeds are not touched here, so
        // values set by an earlier call on it stay in force.
        RoomView& view = m_level.views[0];
        view.visible = 1;
        view.viewX = vx;
        view.viewY = vy;
        view.viewWidth = vw;
        view.viewHeight = vh;
        view.object = object;
        return view;
    }

    CGameRoom m_level;
    int32_t m_parent = -1;
    int32_t m_child = -1;
};

TEST_F(RoomViewsTest, FollowKeepsBordersCentresAndStaysInTheRoom)
{
    struct Case {
        const char* what;
        float px, py;
        int32_t vx, vy, vw, vh, border, speed;
        // Expected position. Past the left border, 220 - 32 = 188; past the right, 500 + 32 - 320
        // = 212. At the far edge 990 + 32 - 320 = 702 is held to 1000 - 320 = 680. A view 1200
        // wide ends at 1000 - 1200 = -200, so the right edge wins over the left. With speed 4 the
        // view goes from 200 toward 210 and stops at 204.
        int32_t x, y;
    } const cases[] = {
        {"inside: stays", 300, 300, 200, 200, 320, 240, 32, -1, 200, 200},
        {"on the left border edge: stays", 232, 300, 200, 200, 320, 240, 32, -1, 200, 200},
        {"past the left border", 220, 300, 200, 200, 320, 240, 32, -1, 188, 200},
        {"past the right border", 500, 300, 200, 200, 320, 240, 32, -1, 212, 200},
        {"past the bottom border", 300, 430, 200, 200, 320, 240, 32, -1, 200, 222},
        {"border of half the width: centred", 500, 400, 0, 0, 101, 240, 60, -1, 450, 220},
        {"held at the room's left and top", 10, 10, 200, 200, 320, 240, 32, -1, 0, 0},
        {"held at the room's right and bottom", 990, 790, 200, 200, 320, 240, 32, -1, 680, 560},
        {"wider than the room: negative", 500, 300, 0, 200, 1200, 240, 32, -1, -200, 200},
        {"speed 4 toward 10 to the right", 498, 300, 200, 200, 320, 240, 32, 4, 204, 200},
        {"speed 4 toward 12 to the left", 220, 300, 200, 200, 320, 240, 32, 4, 196, 200},
        {"speed 0 never moves", 220, 300, 200, 200, 320, 240, 32, 0, 200, 200},
        {"ties round to even", 220.5f, 300, 200, 200, 320, 240, 32, -1, 188, 200},
        {"ties round to even (odd)", 221.5f, 300, 200, 200, 320, 240, 32, -1, 190, 200},
    };
    CGameInstance* instance = Create(m_parent);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        instance->i_x = c.px;
        instance->i_y = c.py;
        RoomView& view = View(c.vx, c.vy, c.vw, c.vh, instance->i_id);
        view.hborder = view.vborder = c.border;
        view.hspeed = view.vspeed = c.speed;
        Room_FollowViews(m_level);
        EXPECT_EQ(view.viewX, c.x);
        EXPECT_EQ(view.viewY, c.y);
    }
}

TEST_F(RoomViewsTest, FollowedInstanceByObjectOrId)
{
    // Created before the live child and marked, so a search by object has to pass over it.
    // Following it would give 900 + 32 - 320 = 612 instead of 312.
    CGameInstance* gone = Create(m_child, 900, 700);
    gone->SetMarked(1);
    CGameInstance* child = Create(m_child, 600, 300);
    struct Case {
        const char* what;
        int32_t object;
        bool enabled, visible;
        int32_t x;
    } const cases[] = {
        {"the parent's first live descendant", m_parent, true, true, 600 + 32 - 320},
        {"the object itself", m_child, true, true, 600 + 32 - 320},
        {"no object", -1, true, true, 0},
        {"an object that does not exist", 57, true, true, 0},
        {"an id with no instance", 199999, true, true, 0},
        {"a marked instance by id", gone->i_id, true, true, 0},
        {"by id", child->i_id, true, true, 600 + 32 - 320},
        {"views disabled", child->i_id, false, true, 0},
        {"view hidden", child->i_id, true, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RoomView& view = View(0, 0, 320, 240, c.object);
        // Has to come after View, which makes the view visible again.
        view.visible = c.visible ? 1 : 0;
        m_level.viewsEnabled = c.enabled ? 1 : 0;
        Room_UpdateViewsOf(&m_level);
        EXPECT_EQ(view.viewX, c.x);
    }
}

TEST_F(RoomViewsTest, ExtremeValuesDoNotOverflow)
{
    // 3e9 is beyond the int32_t range, so the position cannot be narrowed before it is limited.
    CGameInstance* instance = Create(m_parent, 3e9f, -3e9f);
    RoomView& view = View(INT32_MAX, INT32_MIN, INT32_MAX, INT32_MAX, instance->i_id);
    view.hborder = INT32_MAX;
    view.vborder = INT32_MIN;
    view.hspeed = INT32_MAX;
    // Room and view are now equally wide, which leaves 0 as the only position inside the room. The
    // way there from INT32_MAX is exactly the speed limit, so one step reaches it.
    m_level.width = INT32_MAX;
    Room_FollowViews(m_level);
    EXPECT_EQ(view.viewX, 0);
    instance->i_x = NAN;
    view.hborder = 0;
    view.hspeed = -1;
    Room_FollowViews(m_level);
    EXPECT_EQ(view.viewX, 0);
}

TEST_F(RoomViewsTest, PortScalesFromTheBoundingBoxOfThePorts)
{
    // The surface size and the port scales are global, so both are put back at the end for later
    // tests.
    const GR_ApplicationSurfaceState saved = GR_ApplicationSurface;
    GR_ApplicationSurface.width = 640;
    GR_ApplicationSurface.height = 480;
    Room_SetPortScale(1, 1);
    View(0, 0, 320, 240, -1);
    m_level.views[0].portX = 0;
    m_level.views[0].portWidth = 320;
    m_level.views[0].portHeight = 240;
    // Copying carries over visibility and port size. Ports at 0 and 320 make a box 640 by 240, so
    // a 640 by 480 surface gives scales 1 and 2; counting the port at 5000 would stretch the box
    // to 5320.
    m_level.views[1] = m_level.views[0];
    m_level.views[1].portX = 320;
    m_level.views[2] = m_level.views[1];
    m_level.views[2].portX = 5000;  // drawn into a surface: not in the box
    m_level.views[2].surface = 3;
    Room_UpdateViewsOf(&m_level);
    EXPECT_FLOAT_EQ(Room_GetPortScaleX(), 1);
    EXPECT_FLOAT_EQ(Room_GetPortScaleY(), 2);
    // Ports of no width, or none at all, leave the scales as they were.
    for (RoomView& view : m_level.views) {
        // Zero widths alone would not do: ports left at 0 and 320 would still span a box 320 wide.
        view.portX = 0;
        view.portWidth = 0;
    }
    Room_UpdateViewsOf(&m_level);
    EXPECT_FLOAT_EQ(Room_GetPortScaleX(), 1);
    for (RoomView& view : m_level.views)
        view.visible = 0;
    Room_UpdateViewsOf(&m_level);
    EXPECT_FLOAT_EQ(Room_GetPortScaleY(), 2);
    Room_SetPortScale(1, 1);
    GR_ApplicationSurface = saved;
}

}  // namespace
