// Checked reading of one game.json object: every error names the file and the key path, e.g.
// "game.json: objects[0].depth: expected an integer".
#pragma once

#include <cstdint>
#include <initializer_list>
#include <string>

struct json_object;

namespace packgame {

class CPackContext;

class CPackObject {
public:
    // `where` is the key path of the object, e.g. "sprites[2]" ("" for the top level). When `obj`
    // is not a json object an error is recorded and Valid() is false.
    CPackObject(CPackContext& ctx, json_object* obj, std::string where);

    bool Valid() const { return m_valid; }
    json_object* Json() const { return m_obj; }
    const std::string& Where() const { return m_where; }
    // "where.key" (or "key" at the top level).
    std::string Key(const char* key) const;

    // Fails on the first key not in `allowed`: "<where>: unknown key '<key>'", with "; did you
    // mean <allowed key>?" when one is close.
    bool CheckKeys(std::initializer_list<const char*> allowed);
    bool Has(const char* key) const;
    json_object* Get(const char* key) const;

    // Each reader leaves `out` unchanged when the key is absent; `required` turns absence into
    // "<key>: missing". They return false only on a recorded error.
    bool String(const char* key, std::string& out, bool required = false);
    bool Int(const char* key, int64_t& out, int64_t minValue, int64_t maxValue, bool required = false);
    bool Int32(const char* key, int32_t& out, bool required = false);
    bool Number(const char* key, double& out, bool required = false);
    bool Bool(const char* key, bool& out, bool required = false);
    // The array under `key` or nullptr when absent; a non-array is an error (check Failed()).
    bool Array(const char* key, json_object*& out, bool required = false);

private:
    CPackContext& m_ctx;
    json_object* m_obj;
    std::string m_where;
    bool m_valid;
};

// A json string without zero characters; otherwise "<key>: expected a string".
bool Pack_JsonText(CPackContext& ctx, json_object* value, const std::string& key, std::string& out);

// Name of the array element at `index`: "<where>[<index>]".
std::string Pack_ElementKey(const std::string& where, size_t index);

}  // namespace packgame
