// The table of builtin constants that Code_Constant_Init registers.
#pragma once

#include <cstdint>

struct BuiltinConstant {
    const char* name;
    double value;
};

constexpr int32_t CODE_BUILTIN_CONSTANT_COUNT = 363;

// CODE_BUILTIN_CONSTANT_COUNT rows in registration order.
const BuiltinConstant* Code_Constant_BuiltinTable();
