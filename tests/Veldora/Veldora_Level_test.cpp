// veldora's floating numbers, level portal and level banner, run in-process in a gameroom
// without the world (the instances and variables they read are made by the tests).
#include "Veldora/VeldoraProbe.h"

namespace {

class VeldoraLevelTest : public VeldoraQuietRoomTest {
protected:
    void SetUp() override
    {
        VeldoraQuietRoomTest::SetUp();
        EnterGameroom();
        ASSERT_EQ(Run_CurrentRoomIndex(), VRoom::gameroom);
    }
    CGameInstance* Make(double x, double y, int32_t object)
    {
        Game_InstanceCreate(static_cast<float>(x), static_cast<float>(y), object);
        return InstancesOf(object).back();
    }
    static double Builtin(CGameInstance* instance, const NameRef& name) { return BuiltinGet(instance, name).Real(); }
};

// A number rises while its speed lasts (8 less 0.6 a frame), then stands still; it is drawn in red centred on its x, sorts
// 30 pixels in front of its height, and is gone after exactly 60 frames.
TEST_F(VeldoraLevelTest, FloatingNumberRisesStopsAndGoesAfterSixtyFrames)
{
    CGameInstance* number = Make(320, 250, VObject::floatNum);
    SetSlot(number, VSlot::val, 7.0);
    SetSlot(number, VSlot::col, 255.0);
    std::vector<double> heights;
    std::vector<double> speeds;
    for (int32_t frame = 1; frame <= 59; ++frame) {
        Step();
        ASSERT_EQ(InstancesOf(VObject::floatNum).size(), 1u) << frame;
        heights.push_back(Builtin(number, VName::y));
        speeds.push_back(Builtin(number, VName::speed));
    }
    size_t rising = 0;
    while (rising < heights.size() && heights[rising] < (rising == 0 ? 250 : heights[rising - 1]))
        ++rising;
    // The motion step takes the friction off before it moves: the number rises by 7.4, 6.8, ...
    // 0.2 in frames 1 to 13, and its speed runs down to 0 in frame 14.
    EXPECT_EQ(rising, 13u);
    EXPECT_NEAR(heights[12], 250 - 49.4, 1e-3);
    EXPECT_GT(speeds[12], 0);
    EXPECT_EQ(speeds[13], 0);
    for (size_t i = rising; i < heights.size(); ++i)
        EXPECT_EQ(heights[i], heights[rising - 1]) << i;
    EXPECT_LT(heights.back(), 250 - 45);
    EXPECT_EQ(Builtin(number, VName::depth), -(heights.back() + 30));
    const VeldoraBox drawn = ColourBox(VColour::red);
    ASSERT_TRUE(drawn.Found());
    EXPECT_NEAR(drawn.CentreX(), 320, 2);
    EXPECT_NEAR(drawn.CentreY(), heights.back(), 8);
    Step();
    EXPECT_TRUE(InstancesOf(VObject::floatNum).empty());
}

// A hit of 0 still shows "0"; numbers made one after another each keep their own timer.
TEST_F(VeldoraLevelTest, ZeroShowsAndEachNumberKeepsItsOwnTimer)
{
    SetSlot(Make(200, 250, VObject::floatNum), VSlot::val, 0.0);
    Step();
    const VeldoraBox zero = ColourBox(VColour::red);
    ASSERT_TRUE(zero.Found());
    EXPECT_NEAR(zero.CentreX(), 200, 3);
    Steps(29);
    SetSlot(Make(400, 250, VObject::floatNum), VSlot::val, 12.0);
    Steps(30);
    ASSERT_EQ(InstancesOf(VObject::floatNum).size(), 1u);
    EXPECT_EQ(Builtin(InstancesOf(VObject::floatNum)[0], VName::x), 400);
    Steps(30);
    EXPECT_TRUE(InstancesOf(VObject::floatNum).empty());
}

// The portal offers its prompt and turns only while the living player is within 48 pixels.
TEST_F(VeldoraLevelTest, PortalPromptsAndTurnsOnlyForANearLivingPlayer)
{
    CGameInstance* player = MakePlayer(320, 180);
    CGameInstance* portal = Make(320, 228, VObject::obj_portal);
    // From the display's first frame on, texts are centred vertically on their y.
    Step();
    struct Case {
        double portalY;
        bool dead;
        bool prompt;
    } const kCases[] = {{228, false, true}, {228.1, false, false}, {132, false, true}, {228, true, false}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message() << c.portalY << (c.dead ? " dead" : ""));
        BuiltinSet(portal, VName::y, -1, CValue(c.portalY));
        SetSlot(player, VSlot::death, c.dead ? 1.0 : 0.0);
        const double angle = Builtin(portal, VName::image_angle);
        Step();
        EXPECT_EQ(Builtin(portal, VName::image_angle), angle + (c.prompt ? 1 : 0));
        const VeldoraBox prompt = ColourBox(VColour::white, 150, static_cast<int32_t>(c.portalY) - 64, 490,
                                            static_cast<int32_t>(c.portalY) - 30);
        EXPECT_EQ(prompt.Found(), c.prompt);
        if (c.prompt) {
            EXPECT_NEAR(prompt.CentreX(), 320, 8);
            EXPECT_NEAR(prompt.CentreY(), c.portalY - 48, 4);
        }
    }
    // The sprite glows at its place whether or not the player is near.
    EXPECT_NE(Pixel(320, 228), 0u);
}

// The banner: "Memory n" in green at (320, 80), the three names in red at y 120, 150 and 180
// sliding 15 pixels a frame from -300, 300 and -300, in place at frame 20, gone at 100.
TEST_F(VeldoraLevelTest, BannerTitleAndSlidingNames)
{
    SetGlobal(VGlobal::level, 3.0);
    const int32_t kinds[] = {VObject::obj_orc, VObject::obj_elf, VObject::obj_ghost};
    const CValue map = Call(VFunc::ds_map_create, nullptr, nullptr);
    for (int32_t i = 0; i < 3; ++i) {
        const CValue kind(static_cast<double>(kinds[i]));
        ScriptValue::SetElement(&Global(VGlobal::dungeonmonster), &kind.Value(), i);
        Call(VFunc::ds_map_add, nullptr, nullptr, {map, kind, CValue(i == 1 ? "Pesky Elf" : "Orc")});
    }
    SetGlobal(VGlobal::monstername, map);
    CGameInstance* banner = Make(0, 0, VObject::DUNANNOUNCE);
    Step();
    const double expectedFirst[] = {-285, 285, -285};
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(V_Real(ArrayRead(Slot(banner, VSlot::pos), i)), expectedFirst[i]) << i;
    Steps(9);
    EXPECT_NEAR(ColourBox(VColour::red, 0, 106, 640, 134).CentreX(), 320 - 150, 8);
    EXPECT_NEAR(ColourBox(VColour::red, 0, 136, 640, 164).CentreX(), 320 + 150, 8);
    Steps(10);
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(V_Real(ArrayRead(Slot(banner, VSlot::pos), i)), 0) << i;
    const VeldoraBox title = ColourBox(VColour::green);
    ASSERT_TRUE(title.Found());
    EXPECT_NEAR(title.CentreX(), 320, 8);
    EXPECT_NEAR(title.CentreY(), 80, 4);
    for (int32_t y : {120, 150, 180}) {
        const VeldoraBox name = ColourBox(VColour::red, 0, y - 14, 640, y + 14);
        ASSERT_TRUE(name.Found()) << y;
        EXPECT_NEAR(name.CentreX(), 320, 8) << y;
        EXPECT_NEAR(name.CentreY(), y, 4) << y;
    }
    Steps(79);
    ASSERT_EQ(InstancesOf(VObject::DUNANNOUNCE).size(), 1u);
    Step();
    EXPECT_TRUE(InstancesOf(VObject::DUNANNOUNCE).empty());
}

}  // namespace
