// veldora's interface in a run of the whole game: the portal's E and the death overlay's R and
// Escape change the level or the room in the middle of the draw pass. These need the run's start
// (the world and the player); until the game makes a player they are skipped.
#include "Veldora/VeldoraProbe.h"

namespace {

constexpr int32_t kKeyE = 69;

class VeldoraRunTest : public VeldoraScreenTest {
protected:
    // Enters the gameroom; the player the run's start made, or nullptr.
    CGameInstance* StartRun()
    {
        GotoGameroom();
        Step();
        const std::vector<CGameInstance*> players = InstancesOf(VObject::obj_player);
        return players.size() == 1 ? players[0] : nullptr;
    }
    void Tap(std::vector<int32_t> keys)
    {
        VeldoraInput press;
        press.keysDown = keys;
        Step(press);
        VeldoraInput release;
        release.keysUp = keys;
        Step(release);
    }
};

// E next to the portal: the portal's sound, the next level with its banner, `win` back to 0; a
// floating number still rising goes on rising.
TEST_F(VeldoraRunTest, PortalTakesThePlayerToTheNextMemory)
{
    CGameInstance* player = StartRun();
    if (player == nullptr)
        GTEST_SKIP() << "the run's start makes no player yet";
    const double x = BuiltinGet(player, VName::x).Real();
    const double y = BuiltinGet(player, VName::y).Real();
    Game_InstanceCreate(static_cast<float>(x), static_cast<float>(y), VObject::floatNum);
    SetSlot(InstancesOf(VObject::floatNum).back(), VSlot::val, 5.0);
    SetGlobal(VGlobal::win, 1.0);
    Game_InstanceCreate(static_cast<float>(x), static_cast<float>(y + 48), VObject::obj_portal);
    VeldoraSoundLog sounds;
    VeldoraInput press;
    press.keysDown = {kKeyE};
    Step(press);
    const std::vector<int32_t> started = sounds.Started();
    EXPECT_NE(std::find(started.begin(), started.end(), VSound::snd_portal), started.end());
    EXPECT_EQ(V_Real(Global(VGlobal::level)), 2);
    EXPECT_EQ(V_Real(Global(VGlobal::win)), 0);
    EXPECT_FALSE(InstancesOf(VObject::DUNANNOUNCE).empty());
    ASSERT_EQ(InstancesOf(VObject::floatNum).size(), 1u);
    CGameInstance* number = InstancesOf(VObject::floatNum)[0];
    const double height = BuiltinGet(number, VName::y).Real();
    Step();
    EXPECT_LT(BuiltinGet(number, VName::y).Real(), height);
}

// Dead: R starts memory 1 with a new player and the overlay gone; R with Escape resets and then
// enters the menu.
TEST_F(VeldoraRunTest, RetryAfterDeathStartsMemoryOneAndEscapeEndsTheRun)
{
    CGameInstance* player = StartRun();
    if (player == nullptr)
        GTEST_SKIP() << "the run's start makes no player yet";
    const double oldId = BuiltinGet(player, VName::id).Real();
    SetGlobal(VGlobal::level, 3.0);
    SetSlot(player, VSlot::death, 1.0);
    Tap({kKeyR});
    ASSERT_EQ(InstancesOf(VObject::obj_player).size(), 1u);
    player = InstancesOf(VObject::obj_player)[0];
    EXPECT_NE(BuiltinGet(player, VName::id).Real(), oldId);
    EXPECT_FALSE(V_True(Slot(player, VSlot::death)));
    EXPECT_EQ(V_Real(Global(VGlobal::level)), 1);
    EXPECT_EQ(Run_CurrentRoomIndex(), VRoom::gameroom);

    // With R and Escape together the controller's Escape asks for the menu first; a frame with a
    // room change pending draws nothing, so the overlay's reset does not run: the menu is entered
    // and the abandoned run starts afresh the next time the game room starts.
    SetGlobal(VGlobal::level, 3.0);
    SetSlot(player, VSlot::death, 1.0);
    VeldoraInput both;
    both.keysDown = {kKeyR, kKeyEscape};
    Step(both);
    EXPECT_EQ(Run_CurrentRoomIndex(), VRoom::menuroom);
}

}  // namespace
