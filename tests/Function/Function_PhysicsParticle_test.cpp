// The particle builtins of the physics family, called through the builtin table on the current
// room of a packed game with a physics world of 10 pixels a metre: their registration, the reports
// without a world, argument rounding and truncation, groups, regions, data and the refusals.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <string>
#include <vector>

#include "Buffer/Buffer_Interface.h"
#include "Buffer/Buffer_Table.h"
#include "Function/GameRoomTestSupport.h"
#include "Function/Function_Data_Structures_Pools.h"
#include "Physics/Physics_Driver.h"
#include "Physics/Physics_World.h"
#include "Services/SocketTestSupport.h"
#include "Support/Support_DSList.h"

namespace {

constexpr double kParticleNaN = std::numeric_limits<double>::quiet_NaN();

struct ParticleBuiltinRow {
    const char* name;
    int32_t argCount;
    double fallback;    // the result without a world
    const char* shown;  // the name the no-world report gives
};

// In registration order.
constexpr ParticleBuiltinRow kParticleBuiltinRows[] = {
    {"physics_particle_create", 8, -1, "physics_particle_create"},
    {"physics_particle_delete", 1, 0, "physics_particle_delete"},
    {"physics_particle_delete_region_circle", 3, 0, "physics_particle_delete_region_circle"},
    {"physics_particle_delete_region_box", 4, 0, "physics_particle_delete_region_box"},
    {"physics_particle_delete_region_poly", 1, 0, "physics_particle_delete_region_poly"},
    {"physics_particle_set_flags", 2, 0, "physics_particle_set_flags"},
    {"physics_particle_set_category_flags", 2, 0, "physics_particle_set_category_flags"},
    {"physics_particle_draw", 4, 0, "physics_particles_draw"},
    {"physics_particle_draw_ext", 9, 0, "physics_particles_draw"},
    {"physics_particle_count", 0, -1, "physics_particle_count"},
    {"physics_particle_get_data", 2, -1, "physics_particle_data"},
    {"physics_particle_get_data_particle", 3, -1, "physics_particle_get_data_particle"},
    {"physics_particle_group_begin", 12, 0, "physics_particle_group_begin"},
    {"physics_particle_group_circle", 2, 0, "physics_particle_group_circle"},
    {"physics_particle_group_box", 3, 0, "physics_particle_group_box"},
    {"physics_particle_group_polygon", 1, 0, "physics_particle_group_polygon"},
    {"physics_particle_group_add_point", 3, 0, "physics_particle_group_add_point"},
    {"physics_particle_group_end", 1, -1, "physics_particle_group_end"},
    {"physics_particle_group_join", 2, 0, "physics_particle_group_join"},
    {"physics_particle_group_delete", 1, 0, "physics_particle_group_delete"},
    {"physics_particle_group_count", 1, -1, "physics_particle_group_count"},
    {"physics_particle_group_get_data", 3, -1, "physics_particle_group_get_data"},
    {"physics_particle_group_get_mass", 1, -1, "physics_particle_group_get_mass"},
    {"physics_particle_group_get_inertia", 1, -1, "physics_particle_group_get_inertia"},
    {"physics_particle_group_get_centre_x", 1, -1, "physics_particle_group_get_centre_x"},
    {"physics_particle_group_get_centre_y", 1, -1, "physics_particle_group_get_centre_y"},
    {"physics_particle_group_get_vel_x", 1, -1, "physics_particle_group_get_vel_x"},
    {"physics_particle_group_get_vel_y", 1, -1, "physics_particle_group_get_vel_y"},
    {"physics_particle_group_get_ang_vel", 1, -1, "physics_particle_group_get_ang_vel"},
    {"physics_particle_group_get_x", 1, -1, "physics_particle_group_get_x"},
    {"physics_particle_group_get_y", 1, -1, "physics_particle_group_get_y"},
    {"physics_particle_group_get_angle", 1, -1, "physics_particle_group_get_angle"},
    {"physics_particle_set_group_flags", 2, 0, "physics_particle_set_group_flags"},
    {"physics_particle_get_group_flags", 1, -1, "physics_particle_get_group_flags"},
    {"physics_particle_get_max_count", 0, -1, "physics_particle_max_count"},
    {"physics_particle_get_radius", 0, -1, "physics_particle_radius"},
    {"physics_particle_get_density", 0, -1, "physics_particle_density"},
    {"physics_particle_get_damping", 0, -1, "physics_particle_damping"},
    {"physics_particle_get_gravity_scale", 0, -1, "physics_particle_gravity_scale"},
    {"physics_particle_set_max_count", 1, 0, "physics_particle_set_max_count"},
    {"physics_particle_set_radius", 1, 0, "physics_particle_set_radius"},
    {"physics_particle_set_density", 1, 0, "physics_particle_set_density"},
    {"physics_particle_set_damping", 1, 0, "physics_particle_set_damping"},
    {"physics_particle_set_gravity_scale", 1, 0, "physics_particle_set_gravity_scale"},
};

// The message of an error report without the frame that names the running event.
std::string ReportMessage(std::string report)
{
    const size_t start = report.rfind("\n\n\n");
    if (start == std::string::npos)
        return report;
    report.erase(0, start + 3);
    const size_t end = report.find("\n#");
    return end == std::string::npos ? report : report.substr(0, end);
}

class FunctionPhysicsParticleTest : public GameRoomTest {
protected:
    void SetUp() override
    {
        int32_t id = -1;
        if (!Code_Function_Find("physics_particle_create", &id))
            InitPhysicsFunctions();
        GameRoomTest::SetUp();
        m_room->SetPhysicsWorld(g_PhysicsDriver->worldCreate(0.1f, 60));
        m_world = Physics_WorldOf(m_room->PhysicsWorld());
        ASSERT_NE(m_world, nullptr);
        ASSERT_TRUE(m_world->SetParticleRadius(5));
    }
    void TearDown() override
    {
        for (const int32_t list : m_lists)
            Ds_PoolDestroy(Ds_ListTable(), list);
        for (const int32_t buffer : m_buffers)
            Buffer_Delete(buffer);
        if (m_room != nullptr)
            m_room->SetPhysicsWorld(nullptr);
        GameRoomTest::TearDown();
    }

    // The builtin's real result; the report it left in *report when given.
    double Call(const char* name, std::vector<double> args, std::string* report = nullptr)
    {
        Error_ResetState();
        std::vector<ScriptValue> values;
        for (const double x : args)
            values.push_back(ScriptValue::Real(x));
        testing::internal::CaptureStdout();
        ScriptValue result = CallHandlerExactly(m_self, name, std::move(values));
        testing::internal::GetCapturedStdout();
        if (report != nullptr)
            *report = ReportMessage(Error_GetLastShown());
        const double real = result.real;
        ScriptValue::Free(&result);
        return real;
    }
    std::string Report(const char* name, std::vector<double> args)
    {
        std::string report;
        Call(name, std::move(args), &report);
        return report;
    }

    // A water group of a box of half extents (hw, hh) pixels at (x, y); its index.
    double BoxGroup(double x, double y, double hw, double hh, double angle = 0)
    {
        Call("physics_particle_group_begin", {0, 0, x, y, angle, 0, 0, 0, 0xFFFFFF, 1, 1, 0});
        Call("physics_particle_group_box", {hw, hh, 0});
        return Call("physics_particle_group_end", {0});
    }
    int32_t List(std::initializer_list<double> values)
    {
        CDS_List* list = new CDS_List();
        for (const double x : values) {
            const ScriptValue value = ScriptValue::Real(x);
            list->Add(&value);
        }
        const int32_t id = Ds_PoolAdd(Ds_ListTable(), list);
        m_lists.push_back(id);
        return id;
    }
    int32_t Buffer()
    {
        const int32_t id = Buffer_Create(0, BUFFER_GROW, 1);
        m_buffers.push_back(id);
        return id;
    }
    int32_t Marked() const
    {
        int32_t marked = 0;
        for (int32_t i = 0; i < m_world->Particles().Count(); ++i)
            marked += (m_world->Particles().Flags(i) & kParticleZombie) != 0 ? 1 : 0;
        return marked;
    }

    CInstalled<PhysicsDriver> m_driver{g_PhysicsDriver, Physics_Driver()};
    CPhysicsWorld* m_world = nullptr;
    std::vector<int32_t> m_lists;
    std::vector<int32_t> m_buffers;
};

TEST_F(FunctionPhysicsParticleTest, TheBuiltinsStandInTheirOrderAndWithoutAWorldReportAndAnswerTheirDefault)
{
    std::vector<RegisteredBuiltin> registered;
    for (const ParticleBuiltinRow& row : kParticleBuiltinRows)
        registered.push_back({row.name, row.argCount});
    int32_t first = -1;
    ASSERT_TRUE(Code_Function_Find(kParticleBuiltinRows[0].name, &first));
    for (size_t i = 0; i < registered.size(); ++i) {
        const BuiltinEntry* entry = Code_Function_Get(first + static_cast<int32_t>(i));
        ASSERT_NE(entry, nullptr);
        EXPECT_EQ(std::string(entry->name), registered[i].name);
        EXPECT_EQ(entry->argCount, registered[i].argCount) << registered[i].name;
    }

    m_room->SetPhysicsWorld(nullptr);
    for (const ParticleBuiltinRow& row : kParticleBuiltinRows) {
        SCOPED_TRACE(row.name);
        std::string report;
        const double result = Call(row.name, std::vector<double>(static_cast<size_t>(row.argCount), 1.0), &report);
        EXPECT_EQ(result, row.fallback);
        EXPECT_EQ(report, std::string(row.shown) + "() The current room does not have a physics world representation");
    }
}

TEST_F(FunctionPhysicsParticleTest, GroupGettersTruncateTheGroupAndTheOthersRoundIt)
{
    EXPECT_EQ(BoxGroup(100, 50, 10, 10), 0);
    EXPECT_EQ(BoxGroup(200, 60, 20, 10), 1);
    EXPECT_EQ(BoxGroup(300, 70, 30, 10), 2);
    const double count2 = Call("physics_particle_group_count", {2});
    EXPECT_GT(count2, Call("physics_particle_group_count", {1}));
    EXPECT_EQ(Call("physics_particle_group_count", {1.7}), count2);
    EXPECT_FLOAT_EQ(Call("physics_particle_group_get_x", {1.7}), 200);
    EXPECT_FLOAT_EQ(Call("physics_particle_group_get_y", {-0.7}), 50);
    EXPECT_NEAR(Call("physics_particle_group_get_centre_x", {2.9}), 300, 0.01);
    EXPECT_EQ(Call("physics_particle_group_get_mass", {7}), 0);
    EXPECT_EQ(Call("physics_particle_count", {}),
              Call("physics_particle_group_count", {0}) + Call("physics_particle_group_count", {1}) + count2);

    // Angles in degrees with the world's sign; group flags truncated.
    const double turned = BoxGroup(0, 0, 10, 10, 30);
    EXPECT_NEAR(Call("physics_particle_group_get_angle", {turned}), -30, 1e-4);
    Call("physics_particle_set_group_flags", {turned, 3.9});
    EXPECT_EQ(Call("physics_particle_get_group_flags", {turned}), 3);
    EXPECT_EQ(Call("physics_particle_get_group_flags", {99}), 0);
}

TEST_F(FunctionPhysicsParticleTest, JoinedAndDeletedGroupsFreeTheirSlotsForTheNextGroups)
{
    for (int32_t i = 0; i < 3; ++i)
        BoxGroup(100.0 * i, 0, 10, 10);
    const double each = Call("physics_particle_group_count", {0});
    Call("physics_particle_group_join", {0, 2});
    EXPECT_EQ(Call("physics_particle_group_count", {0}), 2 * each);
    EXPECT_EQ(Call("physics_particle_group_count", {2}), 0);
    Call("physics_particle_group_delete", {1});
    EXPECT_EQ(Call("physics_particle_group_count", {1}), 0);
    EXPECT_EQ(Marked(), static_cast<int32_t>(each));
    Call("physics_particle_group_join", {0, 1});   // a free slot: nothing
    Call("physics_particle_group_delete", {-1});  // nothing
    EXPECT_EQ(Call("physics_particle_group_count", {0}), 2 * each);
    EXPECT_EQ(BoxGroup(0, 0, 10, 10), 1);
    EXPECT_EQ(BoxGroup(0, 0, 10, 10), 2);
    EXPECT_EQ(BoxGroup(0, 0, 10, 10), 3);

    // A polygon of fewer than 3 points makes no group.
    Call("physics_particle_group_polygon", {0});
    Call("physics_particle_group_add_point", {0, 0, 0});
    Call("physics_particle_group_add_point", {50, 0, 0});
    std::string report;
    EXPECT_EQ(Call("physics_particle_group_end", {0}, &report), -1);
    EXPECT_NE(report, "");
}

TEST_F(FunctionPhysicsParticleTest, RegionsDeleteTheParticlesInsideThem)
{
    // A row of particles at x = 0, 10, ..., 190 on y = 0.
    const auto row = [&] {
        m_world->Particles().Clear();
        for (int32_t i = 0; i < 20; ++i)
            Call("physics_particle_create", {0, 10.0 * i, 0, 0, 0, 0, 1, 0});
    };
    struct Case {
        const char* name;
        const char* builtin;
        std::vector<double> args;
        int32_t marked;
    };
    // 7 values: 3 points and a lone x, which would widen the hull were it a point.
    const double seven = List({-5, -5, 26, -5, -5, 26, 500});
    // 20 values: the first 8 points (a box around x = 0..40) and 2 more points left out.
    const double twenty = List({-5, -5, 45, -5, 45, 5, -5, 5, 0, 0, 1, 1, 2, 2, 3, 3, 500, -5, 500, 5});
    const double two = List({0, 0, 100, 0});
    const double one = List({5});
    const double empty = List({});
    const Case cases[] = {
        {"circle", "physics_particle_delete_region_circle", {40, 0, 15}, 3},
        {"box", "physics_particle_delete_region_box", {100, 0, 25, 1}, 5},
        {"7 values", "physics_particle_delete_region_poly", {seven}, 3},
        {"20 values", "physics_particle_delete_region_poly", {twenty}, 5},
        {"2 points", "physics_particle_delete_region_poly", {two}, 0},
        {"1 value", "physics_particle_delete_region_poly", {one}, 0},
        {"no values", "physics_particle_delete_region_poly", {empty}, 0},
        {"one particle", "physics_particle_delete", {3.4}, 1},
        {"no particle", "physics_particle_delete", {20}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        row();
        std::string report;
        Call(c.builtin, c.args, &report);
        EXPECT_EQ(report, "");
        EXPECT_EQ(Marked(), c.marked);
    }
    row();
    EXPECT_EQ(Report("physics_particle_delete_region_poly", {9999}), "Data structure with index does not exist.");
    EXPECT_EQ(Report("physics_particle_delete_region_circle", {0, kParticleNaN, 15}),
              "physics_particle_delete_region_circle: argument 2 is not a finite number");
    EXPECT_EQ(Marked(), 0);
}

TEST_F(FunctionPhysicsParticleTest, DataBuiltinsWriteAfterThePositionAndAlwaysAnswerMinusOne)
{
    Call("physics_particle_create", {1, 10, 20, 0, 0, 0, 1, 5});
    Call("physics_particle_create", {0, 30, 40, 0, 0, 0, 1, 6});
    Call("physics_particle_create", {0, 50, 60, 0, 0, 0, 1, 7});
    const int32_t id = Buffer();
    const double b = id;
    IBuffer* buffer = Buffer_Get(id);
    buffer->Seek(0, 2);
    // Positions of 3 particles: 24 bytes after the position, which stays.
    EXPECT_EQ(Call("physics_particle_get_data", {b, 2}), -1);
    EXPECT_EQ(buffer->position, 2);
    EXPECT_EQ(buffer->used, 2 + 24);
    float x = 0;
    std::memcpy(&x, buffer->data + 2 + 8, sizeof x);
    EXPECT_NEAR(x, 30, 1e-4);

    // With a group of one particle after them.
    const double group = BoxGroup(0, 0, 0, 0);
    struct Case {
        const char* name;
        std::vector<double> args;
        int32_t bytes;      // written after the position
        uint32_t firstWord;  // the first of them
    };
    const Case cases[] = {
        {"physics_particle_get_data", {b, 2}, 32, 0x41200000},
        {"physics_particle_get_data", {b, 16.4}, 16, 5},
        {"physics_particle_get_data_particle", {1, b, 1 | 16}, 8, 0},
        {"physics_particle_get_data_particle", {3, b, 16}, 4, 0},
        {"physics_particle_group_get_data", {group, b, 2}, 8, 0},
        {"physics_particle_get_data_particle", {4, b, 16}, 0, 0},
        {"physics_particle_group_get_data", {group + 1, b, 16}, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + std::to_string(c.bytes));
        buffer->used = 2;
        std::string report;
        EXPECT_EQ(Call(c.name, c.args, &report), -1);
        EXPECT_EQ(report, "");
        EXPECT_EQ(buffer->position, 2);
        EXPECT_EQ(buffer->used, 2 + c.bytes);
        uint32_t word = 0;
        if (c.bytes > 0)
            std::memcpy(&word, buffer->data + 2, sizeof word);
        EXPECT_EQ(word, c.firstWord);
    }

    for (const char* name : {"physics_particle_get_data", "physics_particle_get_data_particle",
                             "physics_particle_group_get_data"}) {
        SCOPED_TRACE(name);
        const std::vector<double> args =
            std::string(name) == "physics_particle_get_data" ? std::vector<double>{999, 2}
                                                             : std::vector<double>{0, 999, 2};
        std::string report;
        EXPECT_EQ(Call(name, args, &report), -1);
        EXPECT_EQ(report, "Illegal Buffer Index");
    }
}

TEST_F(FunctionPhysicsParticleTest, ParametersRefuseBadValuesAndKeepTheirOwn)
{
    Call("physics_particle_create", {0, 0, 0, 0, 0, 0, 1, 0});
    Call("physics_particle_create", {0, 0, 0, 0, 0, 0, 1, 0});
    struct Case {
        const char* name;
        double value;
        const char* report;  // a part of it
    };
    const Case cases[] = {
        {"physics_particle_set_radius", 0, "radius"},
        {"physics_particle_set_radius", -4, "radius"},
        {"physics_particle_set_radius", kParticleNaN, "physics_particle_set_radius: argument 1 is not a finite number"},
        {"physics_particle_set_density", 0, "density"},
        {"physics_particle_set_density", HUGE_VAL, "physics_particle_set_density: argument 1 is not a finite number"},
        {"physics_particle_set_damping", -1, "damping"},
        {"physics_particle_set_gravity_scale", kParticleNaN, "argument 1 is not a finite number"},
        {"physics_particle_set_max_count", 1, "below the particle count"},
        {"physics_particle_set_max_count", kParticleNaN, "argument 1 is not a finite number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + std::to_string(c.value));
        const std::string report = Report(c.name, {c.value});
        EXPECT_NE(report.find(c.report), std::string::npos) << report;
        EXPECT_FLOAT_EQ(Call("physics_particle_get_radius", {}), 5);
        EXPECT_FLOAT_EQ(Call("physics_particle_get_density", {}), 1);
        EXPECT_FLOAT_EQ(Call("physics_particle_get_damping", {}), 1);
        EXPECT_FLOAT_EQ(Call("physics_particle_get_gravity_scale", {}), 1);
        EXPECT_EQ(Call("physics_particle_get_max_count", {}), 0);
    }
    EXPECT_EQ(Report("physics_particle_set_radius", {2}), "");
    EXPECT_FLOAT_EQ(Call("physics_particle_get_radius", {}), 2);
    EXPECT_EQ(Report("physics_particle_set_max_count", {2.4}), "");
    EXPECT_EQ(Call("physics_particle_get_max_count", {}), 2);
    std::string report;
    EXPECT_EQ(Call("physics_particle_create", {0, 0, 0, 0, 0, 0, 1, 0}, &report), -1);
    EXPECT_NE(report, "");

    // A number that is not finite where the solver would use it changes nothing.
    EXPECT_EQ(Call("physics_particle_create", {0, 0, kParticleNaN, 0, 0, 0, 1, 0}, &report), -1);
    EXPECT_EQ(report, "physics_particle_create: argument 3 is not a finite number");
    Call("physics_particle_group_begin", {0, 0, 0, 0, HUGE_VAL, 0, 0, 0, 0, 1, 1, 0}, &report);
    EXPECT_EQ(report, "physics_particle_group_begin: argument 5 is not a finite number");
    EXPECT_EQ(Call("physics_particle_count", {}), 2);
}

TEST_F(FunctionPhysicsParticleTest, FlagsReachTheParticlesAndAZombieGoesAtTheNextStep)
{
    for (const double category : {1, 2, 1})
        Call("physics_particle_create", {0, 0, 0, 0, 0, 0, 1, category});
    Call("physics_particle_set_category_flags", {1, 32.9});
    Call("physics_particle_set_flags", {1.6, 64});  // particle 2
    EXPECT_EQ(m_world->Particles().Flags(0), 32u);
    EXPECT_EQ(m_world->Particles().Flags(1), 0u);
    EXPECT_EQ(m_world->Particles().Flags(2), 64u);
    Call("physics_particle_create", {kParticleZombie, 50, 0, 0, 0, 0, 1, 3});
    EXPECT_EQ(Call("physics_particle_count", {}), 4);
    m_world->Step(m_world->UpdateSpeed(), false);  // one library step
    EXPECT_EQ(Call("physics_particle_count", {}), 3);
}

TEST_F(FunctionPhysicsParticleTest, DrawingWithAnUnknownSpriteDoesNothingSilently)
{
    Call("physics_particle_create", {0, 0, 0, 0, 0, 0, 1, 0});
    EXPECT_EQ(Report("physics_particle_draw", {0, 0, 9999, 0}), "");
    EXPECT_EQ(Report("physics_particle_draw_ext", {0, 0, -1, 0, 1, 1, 0, 0, 1}), "");
    EXPECT_EQ(Report("physics_particle_draw_ext", {0, 0, 0, 0, kParticleNaN, 1, 0, 0, 1}),
              "physics_particle_draw_ext: argument 5 is not a finite number");
}

}  // namespace
