// The date texts, formatted in the user's locale through a locale object of their own, so the
// process-wide locale (which other threads read while formatting numbers) never changes.
#include <ctime>

#include "Function/Function_Date.h"
#include "Support/Support_Locale.h"

namespace {

void FormatDate(ScriptValue* result, int32_t argc, const ScriptValue* args, const char* format)
{
    if (!Function_ArgCountIs(argc, 1))
        return;
    tm fields{};
    if (!Date_LocalFields(Function_Real(args, 0), &fields)) {
        Function_SetText(result, "invalid time");
        return;
    }
    static const CLocaleObject s_locale(LC_ALL_MASK);
    char text[1024];
    // 0 when the text does not fit (or is empty).
    const size_t length = s_locale.IsValid() ? strftime_l(text, sizeof text, format, &fields, s_locale.Get()) : 0;
    Function_SetText(result, std::string_view(text, length));
}

}  // namespace

FUNCTION_BUILTIN(F_DateDatetimeString)
{
    FormatDate(result, argc, args, "%c");
}

FUNCTION_BUILTIN(F_DateDateString)
{
    FormatDate(result, argc, args, "%x");
}

FUNCTION_BUILTIN(F_DateTimeString)
{
    FormatDate(result, argc, args, "%X");
}
