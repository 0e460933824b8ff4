// The builtin variables of an instance's physics body. The physics service offers no queries of
// a body's state yet (and the room layer no physics world), so every row fails as it does for an
// instance without a body: the read gives real 0 and false, the write changes nothing and gives
// false, which the interpreters report.
#include "Variable_World/Variable_BuiltInRows.h"

namespace {

bool GetUnavailable(CGameInstance*, int32_t, ScriptValue* out)
{
    return BuiltIn_NoInstance(out);
}

bool SetUnavailable(CGameInstance*, int32_t, const ScriptValue*)
{
    return false;
}

const BuiltinRow kPhysicsRows[] = {
    {"phy_rotation", GetUnavailable, SetUnavailable},
    {"phy_position_x", GetUnavailable, SetUnavailable},
    {"phy_position_y", GetUnavailable, SetUnavailable},
    {"phy_angular_velocity", GetUnavailable, SetUnavailable},
    {"phy_linear_velocity_x", GetUnavailable, SetUnavailable},
    {"phy_linear_velocity_y", GetUnavailable, SetUnavailable},
    {"phy_speed_x", GetUnavailable, SetUnavailable},
    {"phy_speed_y", GetUnavailable, SetUnavailable},
    {"phy_angular_damping", GetUnavailable, SetUnavailable},
    {"phy_linear_damping", GetUnavailable, SetUnavailable},
    {"phy_bullet", GetUnavailable, SetUnavailable},
    {"phy_fixed_rotation", GetUnavailable, SetUnavailable},
    {"phy_active", GetUnavailable, SetUnavailable},
    {"phy_mass", GetUnavailable, nullptr},
    {"phy_inertia", GetUnavailable, nullptr},
    {"phy_com_x", GetUnavailable, nullptr},
    {"phy_com_y", GetUnavailable, nullptr},
    {"phy_speed", GetUnavailable, nullptr},
    {"phy_dynamic", GetUnavailable, nullptr},
    {"phy_kinematic", GetUnavailable, nullptr},
    {"phy_sleeping", GetUnavailable, nullptr},
    {"phy_position_xprevious", GetUnavailable, nullptr},
    {"phy_position_yprevious", GetUnavailable, nullptr},
    {"phy_collision_points", GetUnavailable, nullptr},
    {"phy_collision_x", GetUnavailable, nullptr},
    {"phy_collision_y", GetUnavailable, nullptr},
    {"phy_col_normal_x", GetUnavailable, nullptr},
    {"phy_col_normal_y", GetUnavailable, nullptr},
};

}  // namespace

BuiltinRowSpan VariableRows_InstancePhysics()
{
    return BuiltinRows(kPhysicsRows);
}
