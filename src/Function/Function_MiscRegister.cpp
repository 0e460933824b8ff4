// Registration of the "Misc.." family in its fixed order, each builtin with its argument count
// (-1: any number). The external calls follow the events unless externals are restricted; the dates
// come last.
#include "Base/Base_CommandLineOptions.h"
#include "Code/Code_Function.h"
#include "Function/Function_Date.h"
#include "Function/Function_Misc.h"
#include "Function/Function_DataInterface.h"
#include "Function/Zuka_Host.h"

namespace {

// One row of the tables below: what AddAll hands to Code_Function_Add for one builtin. A new
// builtin needs a row here besides its handler, or scripts cannot find it by name.
struct MiscBuiltin {
    // The name scripts call it by. It points at a string literal, which lives as long as the
    // program, so the pointer stays valid after registration.
    const char* name;
    // Rows may share a handler: external_call and external_call0 to external_call8 all lead to
    // F_ExternalCall, which works from the argc it receives, and differ only in name and count.
    BuiltinHandler handler;
    // Counts every argument, the leading ones included. external_call3 has 4, the index and three
    // values; external_define2 has 5, the library, the routine, two argument types and the result
    // type. external_define5 to external_define8 have 3, because their arguments are all reals and
    // no types are listed. Where a handler checks argc itself, the two numbers must agree, or the
    // call is refused in one place after passing the other.
    int32_t argCount;
};

// Kept apart from the last table so that the external calls can be registered between the two.
constexpr MiscBuiltin kEventBuiltins[] = {
    // Events.
    {"event_inherited", F_EventInherited, 0},
    {"event_perform", F_EventPerform, 2},
    {"event_user", F_EventUser, 1},
    {"event_perform_object", F_EventPerformObject, 3},
};

// Native routines; none of them exists for scripts when externals are restricted.
constexpr MiscBuiltin kExternalBuiltins[] = {
    {"external_define", F_ExternalDefine, -1},
    {"external_call", F_ExternalCall, -1},
    {"external_free", F_ExternalFree, 1},
    {"external_define0", F_ExternalDefine0, 3},
    {"external_call0", F_ExternalCall, 1},
    {"external_define1", F_ExternalDefine1, 4},
    {"external_call1", F_ExternalCall, 2},
    {"external_define2", F_ExternalDefine2, 5},
    {"external_call2", F_ExternalCall, 3},
    {"external_define3", F_ExternalDefine3, 6},
    {"external_call3", F_ExternalCall, 4},
    {"external_define4", F_ExternalDefine4, 7},
    {"external_call4", F_ExternalCall, 5},
    {"external_define5", F_ExternalDefine5, 3},
    {"external_call5", F_ExternalCall, 6},
    {"external_define6", F_ExternalDefine6, 3},
    {"external_call6", F_ExternalCall, 7},
    {"external_define7", F_ExternalDefine7, 3},
    {"external_call7", F_ExternalCall, 8},
    {"external_define8", F_ExternalDefine8, 3},
    {"external_call8", F_ExternalCall, 9},
};

// Rows are registered from top to bottom, so a row put in the middle moves all later ones one
// place on. The counts of the variable forms follow from their index arguments: a get takes the
// name and 0, 1 or 2 indices, giving 1, 2 or 3, and a set takes the value as well, giving 2, 3 or
// 4, the same sums GetVariable and SetVariable check.
constexpr MiscBuiltin kOtherMiscBuiltins[] = {
    // The window and its device, debug output, the program's priority and title.
    {"window_handle", F_WindowHandle, 0},
    {"window_device", F_WindowDevice, 0},
    {"show_debug_message", F_ShowDebugMessage, 1},
    {"show_debug_overlay", F_ShowDebugOverlay, 1},
    {"set_program_priority", F_SetProgramPriority, 1},
    {"set_application_title", F_SetApplicationTitle, 1},
    // Variables by name.
    {"variable_global_exists", F_VariableGlobalExists, 1},
    {"variable_global_get", F_VariableGlobalGet, 1},
    {"variable_global_array_get", F_VariableGlobalArrayGet, 2},
    {"variable_global_array2_get", F_VariableGlobalArray2Get, 3},
    {"variable_global_set", F_VariableGlobalSet, 2},
    {"variable_global_array_set", F_VariableGlobalArraySet, 3},
    {"variable_global_array2_set", F_VariableGlobalArray2Set, 4},
    {"variable_local_exists", F_VariableLocalExists, 1},
    {"variable_local_get", F_VariableLocalGet, 1},
    {"variable_local_array_get", F_VariableLocalArrayGet, 2},
    {"variable_local_array2_get", F_VariableLocalArray2Get, 3},
    {"variable_local_set", F_VariableLocalSet, 2},
    {"variable_local_array_set", F_VariableLocalArraySet, 3},
    {"variable_local_array2_set", F_VariableLocalArray2Set, 4},
    // The clipboard.
    {"clipboard_has_text", F_ClipboardHasText, 0},
    {"clipboard_set_text", F_ClipboardSetText, 1},
    {"clipboard_get_text", F_ClipboardGetText, 0},
    // Dates.
    {"date_current_datetime", F_DateCurrentDatetime, 0},
    {"date_current_date", F_DateCurrentDate, 0},
    {"date_current_time", F_DateCurrentTime, 0},
    {"date_create_datetime", F_DateCreateDatetime, 6},
    {"date_create_date", F_DateCreateDate, 3},
    {"date_create_time", F_DateCreateTime, 3},
    {"date_valid_datetime", F_DateValidDatetime, 6},
    {"date_valid_date", F_DateValidDate, 3},
    {"date_valid_time", F_DateValidTime, 3},
    {"date_inc_year", F_DateIncYear, 2},
    {"date_inc_month", F_DateIncMonth, 2},
    {"date_inc_week", F_DateIncWeek, 2},
    {"date_inc_day", F_DateIncDay, 2},
    {"date_inc_hour", F_DateIncHour, 2},
    {"date_inc_minute", F_DateIncMinute, 2},
    {"date_inc_second", F_DateIncSecond, 2},
    {"date_get_year", F_DateGetYear, 1},
    {"date_get_month", F_DateGetMonth, 1},
    {"date_get_week", F_DateGetWeek, 1},
    {"date_get_day", F_DateGetDay, 1},
    {"date_get_hour", F_DateGetHour, 1},
    {"date_get_minute", F_DateGetMinute, 1},
    {"date_get_second", F_DateGetSecond, 1},
    {"date_get_weekday", F_DateGetWeekday, 1},
    {"date_get_day_of_year", F_DateGetDayOfYear, 1},
    {"date_get_hour_of_year", F_DateGetHourOfYear, 1},
    {"date_get_minute_of_year", F_DateGetMinuteOfYear, 1},
    {"date_get_second_of_year", F_DateGetSecondOfYear, 1},
    {"date_year_span", F_DateYearSpan, 2},
    {"date_month_span", F_DateMonthSpan, 2},
    {"date_week_span", F_DateWeekSpan, 2},
    {"date_day_span", F_DateDaySpan, 2},
    {"date_hour_span", F_DateHourSpan, 2},
    {"date_minute_span", F_DateMinuteSpan, 2},
    {"date_second_span", F_DateSecondSpan, 2},
    {"date_compare_datetime", F_DateCompareDatetime, 2},
    {"date_compare_date", F_DateCompareDate, 2},
    {"date_compare_time", F_DateCompareTime, 2},
    {"date_date_of", F_DateDateOf, 1},
    {"date_time_of", F_DateTimeOf, 1},
    {"date_datetime_string", F_DateDatetimeString, 1},
    {"date_date_string", F_DateDateString, 1},
    {"date_time_string", F_DateTimeString, 1},
    {"date_days_in_month", F_DateDaysInMonth, 1},
    {"date_days_in_year", F_DateDaysInYear, 1},
    {"date_leap_year", F_DateLeapYear, 1},
    {"date_is_today", F_DateIsToday, 1},
};

// Taking the array by reference lets N be deduced from the table, so rows can be added without a
// count to keep in step. A plain pointer would not compile here, which rules out a wrong length.
template <size_t N>
void AddAll(const MiscBuiltin (&builtins)[N])
{
    for (const MiscBuiltin& builtin : builtins)
        Code_Function_Add(builtin.name, builtin.handler, builtin.argCount);
}

}  // namespace

// Reads g_Options, so the options must be settled before it runs; a later change of
// restrictedExternals neither adds nor removes builtins.
void InitMiscFunctions()
{
    AddAll(kEventBuiltins);
    // Any nonzero value leaves out the whole table, external_free included. The position of what
    // follows depends on it: after the 4 events, window_handle is the 26th builtin of the family
    // with the 21 external rows and the 5th without them.
    if (g_Options.restrictedExternals == 0)
        AddAll(kExternalBuiltins);
    // Registered whatever the options say, and after the externals, which keeps the dates at the
    // end in both cases.
    AddAll(kOtherMiscBuiltins);
}
