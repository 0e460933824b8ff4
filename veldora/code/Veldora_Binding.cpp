// The out-of-line part of the binding of veldora's compiled code.
#include "Veldora_Binding.h"

namespace {

// Reals, and the integer kinds read as reals.
bool IsNumber(const ScriptValue& value)
{
    const uint32_t kind = value.Kind();
    return kind == VALUE_REAL || kind == VALUE_INT32 || kind == VALUE_INT64;
}

// The argument pointers of a call: at most the argument slots a call can fill.
int32_t PointersOf(std::initializer_list<CValue> args, ScriptValue** pointers)
{
    int32_t count = 0;
    for (const CValue& arg : args) {
        // The pointers stop at the limit while the count goes one past it: 17 or more arguments
        // fill 16 pointers and give 17, which is enough for the check to fail.
        if (count == VM_COMPILED_MAX_ARGUMENTS)
            return count + 1;  // the callee's check reports the count
        // The callee copies what it keeps and never writes an argument.
        pointers[count++] = const_cast<ScriptValue*>(&arg.Value());
    }
    return count;
}

}  // namespace

CValue& CValue::operator=(const ScriptValue& value)
{
    // V_Set frees the old content and copes with a value assigned to itself.
    V_Set(m_value, value);
    return *this;
}

CValue& CValue::operator=(double real)
{
    V_Set(m_value, real);
    return *this;
}

CValue& CValue::operator=(const char* text)
{
    V_Set(m_value, text);
    return *this;
}

// Two texts are ordered by strcmp, a null text counting as empty. Anything that is not a text is
// compared as a number.
bool V_Compare(uint8_t opcode, const ScriptValue& a, const ScriptValue& b)
{
    const bool aText = a.Kind() == VALUE_STRING;
    const bool bText = b.Kind() == VALUE_STRING;
    if (aText && bText)
        return VM_CompareOrder(opcode, std::strcmp(a.text != nullptr ? a.text : "", b.text != nullptr ? b.text : ""));
    // A text and a number differ and have no order, so only the "not equal" test holds: "1"
    // against 1 is false for equal, less and greater alike.
    if (aText || bText)
        return opcode == VM_OP_SNE;
    return VM_CompareDifference(opcode, Value_NumberAsReal(&a) - Value_NumberAsReal(&b), Math_GetEpsilon());
}

void V_Set(ScriptValue& target, const ScriptValue& value)
{
    // Without this, assigning a value to itself would do a needless deep copy and replace its
    // storage.
    if (&target == &value)
        return;
    // Copy first: the source may live inside the target's own array.
    ScriptValue copy = ScriptValue::Real(0.0);
    ScriptValue::Assign(&copy, &value);
    ScriptValue::Free(&target);
    // A plain structure copy hands the text or array over to target; copy must not be freed as
    // well, or the content would be released twice.
    target = copy;
    // The array has to name the value that now holds it, since the local copy ends with this
    // function.
    if (target.Kind() == VALUE_ARRAY && target.array != nullptr)
        target.array->owner = &target;
}

void V_Set(ScriptValue& target, double real)
{
    // The number came by value, so the free cannot disturb it even when it was read from target.
    ScriptValue::Free(&target);
    target = ScriptValue::Real(real);
}

void V_Set(ScriptValue& target, const char* text)
{
    // A copy before the free: the text may be the target's own.
    ScriptValue fresh = ScriptValue::String(text);
    ScriptValue::Free(&target);
    target = fresh;
}

ScriptValue& Binding_Scratch()
{
    // One shared value serves every failed access. It is freed and zeroed on each call, because an
    // earlier caller may have stored a text or array in it, so a reference must not be kept across
    // calls.
    static ScriptValue scratch = ScriptValue::Real(0.0);
    ScriptValue::Free(&scratch);
    scratch = ScriptValue::Real(0.0);
    return scratch;
}

ScriptValue& Binding_MissingSlot(const char* owner, int32_t slot)
{
    // The error only requests the end of the game and returns, so the caller still needs a real
    // place to read or write.
    Error_RuntimeFatal("Variable slot %d is not one of %s", slot, owner);
    return Binding_Scratch();
}

CValue BuiltinGet(CGameInstance* self, const NameRef& ref, int32_t index)
{
    // The result starts as real 0, so that is what the caller gets if the read stores nothing.
    CValue value;
    Variable_GetValue(self, ref.id, index, value.Ptr());
    return value;
}

void BuiltinSet(CGameInstance* self, const NameRef& ref, int32_t index, const CValue& value)
{
    Variable_SetValue(self, ref.id, index, &value.Value());
}

CValue BuiltinGetOn(int32_t target, const NameRef& ref, int32_t index)
{
    CValue value;
    Variable_GetOnTarget(target, ref.id, index, value.Ptr());
    return value;
}

void BuiltinSetOn(int32_t target, const NameRef& ref, int32_t index, const CValue& value)
{
    Variable_SetOnTarget(target, ref.id, index, &value.Value());
}

CValue SlotGetOn(int32_t target, VSlot::Id slot, int32_t index)
{
    CValue value;
    Variable_GetSlotOnTarget(target, slot, index, value.Ptr());
    return value;
}

void SlotSetOn(int32_t target, VSlot::Id slot, int32_t index, const CValue& value)
{
    Variable_SetSlotOnTarget(target, slot, index, &value.Value());
}

CValue Call(const NameRef& ref, CGameInstance* self, CGameInstance* other, std::initializer_list<CValue> args)
{
    CValue result;
    if (ref.id < 0)
        return result;
    // The extra entry stays null and gives the one-too-many count from PointersOf an element of
    // its own.
    ScriptValue* pointers[VM_COMPILED_MAX_ARGUMENTS + 1] = {};
    const int32_t argc = PointersOf(args, pointers);
    // The pointers refer to the caller's temporaries, which live until the full call expression
    // ends, so they are valid only during this call.
    VM_CallBuiltin(ref.id, self, other, result.Ptr(), argc, pointers);
    return result;
}

// The addresses of the caller's two variables are kept so that Next and the destructor can change
// them. The iterator must be initialised before m_count, whose initialiser starts it; the order of
// the members in the class ensures this.
With::With(CGameInstance*& self, CGameInstance*& other, int32_t target)
    : m_iterator{}, m_self(&self), m_other(&other), m_count(WithIterator_Begin(&m_iterator, &self, &other, target))
{
}

bool With::Next()
{
    // Starting the iterator already made self the first instance, so the first call must not
    // advance or that instance would be skipped. With two instances the answers are true, true,
    // false.
    if (!m_started) {
        m_started = true;
        return m_count > 0;
    }
    return m_count > 0 && WithIterator_Next(&m_iterator, m_self);
}

const ScriptValue& ArrayRead(const ScriptValue& value, int32_t index)
{
    if (value.Kind() != VALUE_ARRAY || value.array == nullptr) {
        Error_RuntimeFatal("trying to index variable that is not an array");
        return Binding_Scratch();
    }
    // Index 64003 splits into row 2, column 3. A negative index is caught by the checks below: -1
    // gives row 0, column -1, and -32000 gives row -1.
    const int32_t row = index / ARRAY_ROW_STRIDE;
    const int32_t column = index % ARRAY_ROW_STRIDE;
    const ScriptArray& array = *value.array;
    if (row < 0 || row >= array.rowCount) {
        Error_RuntimeFatal("first index out of bounds request %d maximum size is %d", row, array.rowCount);
        return Binding_Scratch();
    }
    // Rows have their own lengths, so the column is checked against this row and not the whole
    // array.
    const ScriptArrayRow& line = array.rows[row];
    if (column < 0 || column >= line.length || line.values == nullptr) {
        Error_RuntimeFatal("second index out of bounds request %d,%d maximum size is %d", row, column, line.length);
        return Binding_Scratch();
    }
    // The reference points into the array itself and holds only while the array is unchanged; copy
    // the value to keep it.
    return line.values[column];
}

void V_AddAssign(ScriptValue& target, const ScriptValue& operand)
{
    const bool targetText = target.Kind() == VALUE_STRING;
    const bool operandText = operand.Kind() == VALUE_STRING;
    if (targetText && operandText) {
        // The join comes before the free because it reads the target's text, and in t += t the
        // operand is that same text.
        char* joined = VM_StrConcat(target.text, operand.text);
        ScriptValue::Free(&target);
        target.kind = VALUE_STRING;
        target.flags = 0;
        // The joined buffer becomes the target's own, so the fields are set directly instead of
        // making another copy.
        target.text = joined;
        return;
    }
    if (targetText || operandText) {
        Error_RuntimeFatal("unable to add a number to string");
        return;
    }
    // The sum is worked out before V_Set frees anything. It is stored as a real, so an integer 3
    // plus 2 becomes real 5.
    V_Set(target, Value_NumberAsReal(&target) + Value_NumberAsReal(&operand));
}

void V_AddAssign(ScriptValue& target, double operand)
{
    if (target.Kind() == VALUE_STRING) {
        Error_RuntimeFatal("unable to add a number to string");
        return;
    }
    V_Set(target, Value_NumberAsReal(&target) + operand);
}

void V_SubAssign(ScriptValue& target, double operand)
{
    // A target that is not a number is left alone without an error, unlike += on a text.
    if (IsNumber(target))
        V_Set(target, Value_NumberAsReal(&target) - operand);
}

void V_MulAssign(ScriptValue& target, double operand)
{
    // Integer kinds are refused here too, though -= accepts them. A real owns no storage, so it
    // can be changed in place.
    if (target.Kind() != VALUE_REAL) {
        Error_RuntimeFatal("invalid type for *=");
        return;
    }
    target.real *= operand;
}

void V_DivAssign(ScriptValue& target, double operand)
{
    if (target.Kind() != VALUE_REAL) {
        Error_RuntimeFatal("invalid type for /=");
        return;
    }
    target.real /= operand;
}

void V_SubAssign(ScriptValue& target, const ScriptValue& operand)
{
    // Only a number minus a non-number is an error; a target that is not a number falls through
    // and stays as it is.
    if (IsNumber(target) && !IsNumber(operand)) {
        Error_RuntimeFatal("unable to subtract a string from a number");
        return;
    }
    V_SubAssign(target, Value_NumberAsReal(&operand));
}

void V_MulAssign(ScriptValue& target, const ScriptValue& operand)
{
    // The operand may be an integer kind although the target may not: real 2.5 times integer 4
    // gives 10.
    if (!IsNumber(operand)) {
        Error_RuntimeFatal("invalid type for *=");
        return;
    }
    V_MulAssign(target, Value_NumberAsReal(&operand));
}

void V_DivAssign(ScriptValue& target, const ScriptValue& operand)
{
    if (!IsNumber(operand)) {
        Error_RuntimeFatal("invalid type for /=");
        return;
    }
    // The target's own kind is checked in the double version, so both checks must pass before
    // anything changes.
    V_DivAssign(target, Value_NumberAsReal(&operand));
}

CValue CallScript(CompiledScriptFunction script, CGameInstance* self, CGameInstance* other,
                  std::initializer_list<CValue> args)
{
    CValue result;
    // A null script and a standing stop request both give real 0 without running anything.
    if (script == nullptr || !Going())
        return result;
    ScriptValue* pointers[VM_COMPILED_MAX_ARGUMENTS + 1] = {};
    const int32_t argc = PointersOf(args, pointers);
    // The script is called directly, with no run-time check in between, so the limit is enforced
    // here. The message uses args.size() because argc stops at 17 even for 20 arguments.
    if (argc > VM_COMPILED_MAX_ARGUMENTS) {
        Error_RuntimeFatal("A script called with %d arguments; a script takes at most %d", static_cast<int>(args.size()),
                           VM_COMPILED_MAX_ARGUMENTS);
        return result;
    }
    script(self, other, result.Ptr(), argc, pointers);
    return result;
}

const ScriptValue& Arg(int32_t argc, ScriptValue** args, int32_t k)
{
    if (args != nullptr && k >= 0 && k < argc && args[k] != nullptr)
        return *args[k];
    // A constant of its own, not the scratch value: the reference stays valid after the return and
    // no later error resets it.
    static const ScriptValue kMissing = ScriptValue::Real(0.0);
    return kMissing;
}
