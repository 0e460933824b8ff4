#include <cmath>
#include <cstdint>

#include "Base/Base_Console.h"
#include "Code/Code_Variable.h"
#include "Support/Support_ShownText.h"
#include "Variable/Variable_Main.h"

namespace {

// Rows and elements shown per level of an array.
constexpr int32_t kShownPerLevel = 30;
// Arrays nested deeper than this (an array may hold itself) are shown as "{ ... }".
constexpr int kMaxDepth = 16;

void PrintReal(tagIConsole* console, double v)
{
    if (v >= INT32_MIN && v <= INT32_MAX) {
        const double rounded = std::nearbyint(v);
        if (rounded == v) {
            console->Output("%d", static_cast<int32_t>(rounded));
            return;
        }
    }
    console->Output("%f", v);
}

void PrintValue(tagIConsole* console, const ScriptValue* value, int depth);

void PrintArray(tagIConsole* console, const ScriptArray* record, int depth)
{
    if (depth >= kMaxDepth) {
        console->Output("{ ... }");
        return;
    }
    console->Output("{ ");
    const int32_t rows = record != nullptr ? record->rowCount : 0;
    for (int32_t r = 0; r < rows && r < kShownPerLevel; ++r) {
        const ScriptArrayRow& row = record->rows[r];
        console->Output("{ ");
        for (int32_t c = 0; c < row.length && c < kShownPerLevel; ++c) {
            if (c > 0)
                console->Output(" ,");
            PrintValue(console, &row.values[c], depth + 1);
        }
        if (row.length > kShownPerLevel)
            console->Output(" ... ");
        console->Output("},  ");
    }
    if (rows > kShownPerLevel)
        console->Output(" ... ");
    console->Output(" }");
}

// The kind is the whole kind word: a tagged real prints nothing.
void PrintValue(tagIConsole* console, const ScriptValue* value, int depth)
{
    switch (value->kind) {
    case VALUE_REAL:
        PrintReal(console, value->real);
        break;
    case VALUE_STRING:
        console->OutputGameText("\"%s\"", value->text != nullptr ? value->text : "");
        break;
    case VALUE_ARRAY:
        PrintArray(console, value->array, depth);
        break;
    case VALUE_INT64:
        console->Output("%lld", static_cast<long long>(value->i64));
        break;
    case VALUE_INT32:
        console->Output("%d", value->i32);
        break;
    case VALUE_UNDEFINED:
        console->Output("undefined");
        break;
    case VALUE_PTR:
        // An address means nothing to the reader and differs from run to run.
        console->Output("<pointer>");
        break;
    default:
        break;
    }
}

}  // namespace

void Variable_PrintValue(tagIConsole* console, const ScriptValue* value)
{
    PrintValue(console, value, 0);
}

void CVariableList::Print(tagIConsole* console) const
{
    for (int32_t bucket = 0; bucket < BUCKETS; ++bucket) {
        for (const VariableNode* node = BucketHead(bucket); node != nullptr; node = node->bucketNext) {
            // The name comes from the data file; the value is the game's own.
            console->Output("%s(%d) = ", Support_ShownText(Code_Variable_GetName(node->id)).c_str(), node->id);
            Variable_PrintValue(console, &node->value);
            console->Output("\n");
        }
    }
}
