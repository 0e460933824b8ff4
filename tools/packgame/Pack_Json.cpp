/*
 * Wraps json-c so that the values of one object come out typed and range-checked, with each
 * failure recorded in the pack context under its key path. The constructor settles whether the
 * value is an object at all; on anything else lookups find nothing, so an optional read succeeds
 * without a value. The typed readers share one path: Has decides absence, Get fetches the value,
 * its type is tested, and a value is handed out only once its checks have passed.
 */
#include "packgame/Pack_Json.h"

#include <cmath>
#include <cstring>
#include <vector>

#include <json-c/json.h>

#include "packgame/Pack_Context.h"
#include "packgame/Pack_NameCheck.h"

namespace packgame {

std::string Pack_ElementKey(const std::string& where, size_t index)
{
    return where + "[" + std::to_string(index) + "]";
}

bool Pack_JsonText(CPackContext& ctx, json_object* value, const std::string& key, std::string& out)
{
    if (!json_object_is_type(value, json_type_string))
        return ctx.Fail(key, "expected a string");
    const char* text = json_object_get_string(value);
    const size_t length = static_cast<size_t>(json_object_get_string_len(value));
    if (std::memchr(text, 0, length) != nullptr)
        return ctx.Fail(key, "text holds a zero character");
    out.assign(text, length);
    return true;
}

// The json pointer is borrowed: no reference is taken, so the parsed tree must outlive this
// object.
CPackObject::CPackObject(CPackContext& ctx, json_object* obj, std::string where)
    : m_ctx(ctx), m_obj(obj), m_where(std::move(where)), m_valid(json_object_is_type(obj, json_type_object))
{
    if (!m_valid)
        m_ctx.Fail(m_where, m_where.empty() ? "expected an object at the top level" : "expected an object");
}

std::string CPackObject::Key(const char* key) const
{
    return m_where.empty() ? std::string(key) : m_where + "." + key;
}

bool CPackObject::CheckKeys(std::initializer_list<const char*> allowed)
{
    if (!m_valid)
        return false;
    json_object_object_foreach(m_obj, key, value)
    {
        (void)value;
        bool known = false;
        for (const char* name : allowed)
            known = known || std::strcmp(name, key) == 0;
        if (!known)
            return m_ctx.Fail(m_where,
                              "unknown key " + Pack_Quoted(key) +
                                  Pack_DidYouMean(key, std::vector<std::string>(allowed.begin(), allowed.end())));
    }
    return true;
}

json_object* CPackObject::Get(const char* key) const
{
    json_object* value = nullptr;
    if (!m_valid || !json_object_object_get_ex(m_obj, key, &value))
        return nullptr;
    return value;
}

// A key given as null counts as present, though Get returns nullptr for it as for an absent key.
// Readers ask here first, so null is reported as a wrong type, not as missing.
bool CPackObject::Has(const char* key) const
{
    json_object* value = nullptr;
    return m_valid && json_object_object_get_ex(m_obj, key, &value);
}

bool CPackObject::String(const char* key, std::string& out, bool required)
{
    if (!Has(key))
        return !required || m_ctx.Fail(Key(key), "missing");
    return Pack_JsonText(m_ctx, Get(key), Key(key), out);
}

bool CPackObject::Int(const char* key, int64_t& out, int64_t minValue, int64_t maxValue, bool required)
{
    if (!Has(key))
        return !required || m_ctx.Fail(Key(key), "missing");
    json_object* value = Get(key);
    const std::string range = " from " + std::to_string(minValue) + " to " + std::to_string(maxValue);
    int64_t number = 0;
    if (json_object_is_type(value, json_type_int)) {
        number = json_object_get_int64(value);
        // json-c clamps what does not fit; a clamped value is out of any range we take.
        if (number == INT64_MAX || number == INT64_MIN)
            return m_ctx.Fail(Key(key), "expected an integer" + range);
    } else if (json_object_is_type(value, json_type_double)) {
        // A whole number written as a double is taken: 3.0 gives 3, while 2.5 fails the floor
        // test. The 9.0e15 bound stays below 2^53, where doubles still hold every integer exactly,
        // and keeps the cast within int64_t.
        const double real = json_object_get_double(value);
        if (!std::isfinite(real) || real != std::floor(real) || std::fabs(real) > 9.0e15)
            return m_ctx.Fail(Key(key), "expected an integer" + range);
        number = static_cast<int64_t>(real);
    } else {
        return m_ctx.Fail(Key(key), "expected an integer" + range);
    }
    if (number < minValue || number > maxValue)
        return m_ctx.Fail(Key(key), "expected an integer" + range);
    out = number;
    return true;
}

bool CPackObject::Int32(const char* key, int32_t& out, bool required)
{
    // Starts from the caller's value because Int writes nothing for an absent optional key; the
    // assignment below then puts the same value back.
    int64_t number = out;
    if (!Int(key, number, INT32_MIN, INT32_MAX, required))
        return false;
    out = static_cast<int32_t>(number);
    return true;
}

bool CPackObject::Number(const char* key, double& out, bool required)
{
    if (!Has(key))
        return !required || m_ctx.Fail(Key(key), "missing");
    json_object* value = Get(key);
    if (!json_object_is_type(value, json_type_int) && !json_object_is_type(value, json_type_double))
        return m_ctx.Fail(Key(key), "expected a number");
    // json-c can parse NaN and Infinity as doubles, so the type test alone does not keep them out.
    const double real = json_object_get_double(value);
    if (!std::isfinite(real))
        return m_ctx.Fail(Key(key), "expected a finite number");
    out = real;
    return true;
}

bool CPackObject::Bool(const char* key, bool& out, bool required)
{
    if (!Has(key))
        return !required || m_ctx.Fail(Key(key), "missing");
    json_object* value = Get(key);
    if (!json_object_is_type(value, json_type_boolean))
        return m_ctx.Fail(Key(key), "expected true or false");
    out = json_object_get_boolean(value) != 0;
    return true;
}

bool CPackObject::Array(const char* key, json_object*& out, bool required)
{
    // Cleared first, unlike in the other readers, so absence shows as nullptr. The array handed
    // out still belongs to its parent object.
    out = nullptr;
    if (!Has(key))
        return !required || m_ctx.Fail(Key(key), "missing");
    json_object* value = Get(key);
    if (!json_object_is_type(value, json_type_array))
        return m_ctx.Fail(Key(key), "expected an array");
    out = value;
    return true;
}

}  // namespace packgame
