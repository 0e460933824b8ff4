// The builtin variables of an instance's physics body, read and written through the physics
// subsystem in the current room's units: pixels, pixels a second (a step for the speed rows) and
// degrees. A row on an instance without a body (or, for the rows in pixels and the collision rows,
// in a room without a physics world) reads real 0 and false and writes nothing, which the
// interpreters report. A write that is not a finite number is refused with its own message.
#include <cmath>
#include <string>

#include "Code/Code_Error.h"
#include "Room/Room_Main.h"
#include "Run/Run_State.h"
#include "Services/Physics.h"
#include "Variable_World/Variable_BuiltInRows.h"

namespace {

using Phy = PhysicsValue;

// The rows' names in the order of PhysicsValue.
constexpr const char* kNames[] = {
    "phy_position_x",        "phy_position_y",         "phy_position_xprevious", "phy_position_yprevious",
    "phy_rotation",          "phy_angular_velocity",   "phy_linear_velocity_x",  "phy_linear_velocity_y",
    "phy_speed_x",           "phy_speed_y",            "phy_speed",              "phy_angular_damping",
    "phy_linear_damping",    "phy_mass",               "phy_inertia",            "phy_com_x",
    "phy_com_y",             "phy_dynamic",            "phy_kinematic",          "phy_bullet",
    "phy_fixed_rotation",    "phy_active",             "phy_sleeping",           "phy_collision_points",
    "phy_collision_x",       "phy_collision_y",        "phy_col_normal_x",       "phy_col_normal_y",
};
static_assert(std::size(kNames) == static_cast<size_t>(Phy::NormalY) + 1);

int32_t RoomSpeed()
{
    const CGameRoom* room = Run_CurrentRoom();
    return room != nullptr ? room->speed : 0;
}

template <Phy Which> bool GetValue(CGameInstance* self, int32_t index, ScriptValue* out)
{
    double value = 0;
    if (self == nullptr ||
        !g_PhysicsDriver->instanceGet(Run_CurrentPhysicsWorld(), self, Which, index > 0 ? index : 0, RoomSpeed(),
                                      &value))
        return BuiltIn_NoInstance(out);
    return BuiltIn_Result(out, value);
}

template <Phy Which> bool SetValue(CGameInstance* self, int32_t, const ScriptValue* written)
{
    if (self == nullptr)
        return false;
    const double value = BuiltIn_Real(written);
    // What would reach the body in single precision must be a number there too.
    if (!std::isfinite(static_cast<float>(value))) {
        const std::string message = std::string(kNames[static_cast<size_t>(Which)]) + ": not a finite number";
        Error_ShowAction(message.c_str(), false);
        return true;
    }
    return g_PhysicsDriver->instanceSet(Run_CurrentPhysicsWorld(), self, Which, value, RoomSpeed());
}

template <Phy Which> constexpr BuiltinRow Row()
{
    return BuiltinRow{kNames[static_cast<size_t>(Which)], GetValue<Which>, SetValue<Which>};
}

template <Phy Which> constexpr BuiltinRow ReadOnlyRow()
{
    return BuiltinRow{kNames[static_cast<size_t>(Which)], GetValue<Which>, nullptr};
}

const BuiltinRow kPhysicsRows[] = {
    Row<Phy::Rotation>(),
    Row<Phy::PositionX>(),
    Row<Phy::PositionY>(),
    Row<Phy::AngularVelocity>(),
    Row<Phy::LinearVelocityX>(),
    Row<Phy::LinearVelocityY>(),
    Row<Phy::SpeedX>(),
    Row<Phy::SpeedY>(),
    Row<Phy::AngularDamping>(),
    Row<Phy::LinearDamping>(),
    Row<Phy::Bullet>(),
    Row<Phy::FixedRotation>(),
    Row<Phy::Active>(),
    ReadOnlyRow<Phy::Mass>(),
    ReadOnlyRow<Phy::Inertia>(),
    ReadOnlyRow<Phy::CentreX>(),
    ReadOnlyRow<Phy::CentreY>(),
    ReadOnlyRow<Phy::Speed>(),
    ReadOnlyRow<Phy::Dynamic>(),
    ReadOnlyRow<Phy::Kinematic>(),
    ReadOnlyRow<Phy::Sleeping>(),
    ReadOnlyRow<Phy::PreviousX>(),
    ReadOnlyRow<Phy::PreviousY>(),
    ReadOnlyRow<Phy::CollisionPoints>(),
    ReadOnlyRow<Phy::CollisionX>(),
    ReadOnlyRow<Phy::CollisionY>(),
    ReadOnlyRow<Phy::NormalX>(),
    ReadOnlyRow<Phy::NormalY>(),
};

}  // namespace

BuiltinRowSpan VariableRows_InstancePhysics()
{
    return BuiltinRows(kPhysicsRows);
}
