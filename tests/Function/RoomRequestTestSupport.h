// A packed game for the builtins that request rooms: errors are not shown in a dialog, and a
// builtin is called from a clean error and pending state so that the test reads the pending room
// and the report it left.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Base/Base_CommandLineOptions.h"
#include "Code/Code_Error.h"
#include "Function/FunctionTestSupport.h"
#include "Run/RunTestSupport.h"

class RoomRequestTest : public PackedGameTest {
protected:
    void SetUp() override
    {
        PackedGameTest::SetUp();
        m_savedShowErrors = g_Options.showErrors;
        g_Options.showErrors = 0;
    }
    void TearDown() override
    {
        g_WatchEvaluating = false;
        g_WatchError = false;
        g_Options.showErrors = m_savedShowErrors;
        PackedGameTest::TearDown();
    }

    // Calls the builtin from a clean error and pending state; answers its real result.
    static double Call(const char* name, std::vector<ScriptValue> args = {})
    {
        Error_ResetState();
        g_WatchEvaluating = true;  // a fatal argument error is reported, not the end of the process
        g_WatchError = false;
        g_Run.pendingRoom = ROOM_NONE;
        int32_t id = -1;
        EXPECT_TRUE(Code_Function_Find(name, &id)) << name;
        ScriptValue result = ScriptValue::Real(0);
        testing::internal::CaptureStdout();
        if (BuiltinEntry* entry = Code_Function_Get(id)) {
            g_CurrentBuiltin = entry;
            entry->handler(&result, nullptr, nullptr, static_cast<int32_t>(args.size()), args.data());
        }
        testing::internal::GetCapturedStdout();
        const double real = result.Kind() == VALUE_REAL ? result.real : -999;
        ScriptValue::Free(&result);
        for (ScriptValue& arg : args)
            ScriptValue::Free(&arg);
        return real;
    }

    // A call and the pending room and report (part of it; nullptr: none) it must leave.
    struct RequestCase {
        const char* name;
        std::vector<ScriptValue> args;
        int32_t pending;
        const char* report;
    };
    // Makes each call after a transition was chosen: a room request answers 0, leaves its pending
    // room and report, and drops the transition.
    static void CheckRequests(std::vector<RequestCase>& cases)
    {
        for (size_t k = 0; k < cases.size(); ++k) {
            RequestCase& c = cases[k];
            g_Run.transitionKind = 3;
            EXPECT_EQ(Call(c.name, std::move(c.args)), 0) << k;
            EXPECT_EQ(g_Run.pendingRoom, c.pending) << "case " << k << ": " << c.name;
            if (c.pending >= 0) {
                EXPECT_EQ(g_Run.transitionKind, 0) << "case " << k << ": " << c.name;
            }
            if (c.report != nullptr) {
                EXPECT_NE(std::string(Error_GetLastShown()).find(c.report), std::string::npos) << "case " << k;
            } else {
                EXPECT_FALSE(Error_Occurred()) << "case " << k << ": " << c.name << ": " << Error_GetLastShown();
            }
        }
    }

    uint8_t m_savedShowErrors = 1;
};
