// Step events that move instances through their builtin position and the room's size, as a game
// of many moving instances does: the positions after each frame are those the statements say.
#include <utility>
#include <vector>

#include "Object/Instance_Main.h"
#include "Run/RunTestSupport.h"
#include "Variable/BuiltinVariableSupport.h"

namespace {

struct Mover {
    double x, y, vx, vy;
};

// One step of the event: each coordinate moves by its speed and wraps at the room's edge.
void Step(Mover* m, double width, double height)
{
    m->x += m->vx;
    if (m->x >= width)
        m->x -= width;
    else if (m->x < 0)
        m->x += width;
    m->y += m->vy;
    if (m->y >= height)
        m->y -= height;
    else if (m->y < 0)
        m->y += height;
}

TEST_F(PackedGameTest, MoversWrapAtTheRoomsEdges)
{
    const CBuiltinTable table;
    StartGame(false, "movers");
    // Speeds and starts in quarters: every position is exact in the instance's floats.
    std::vector<Mover> expected = {{10, 20, 3.5, -2.25}, {60, 1, -7.75, 5.5}};
    for (int frame = 0; frame < 40; ++frame) {
        Frame();
        const std::vector<CGameInstance*> movers = InstancesOf(0);
        ASSERT_EQ(movers.size(), expected.size());
        for (size_t i = 0; i < movers.size(); ++i) {
            Step(&expected[i], 64, 48);
            EXPECT_EQ(movers[i]->i_x, expected[i].x) << "frame " << frame << ", mover " << i;
            EXPECT_EQ(movers[i]->i_y, expected[i].y) << "frame " << frame << ", mover " << i;
        }
    }
}

}  // namespace
