// The ownership rules of marked lists and maps: a list or map may be owned by one list or map
// only, never by itself and never by a list or map it owns (directly or further down), so that
// ownership stays a set of trees and destroying an owner never reaches a container twice or one
// that someone else still names.
#pragma once

#include <cstdint>

struct ScriptValue;

// A list or a map of the pools.
struct DsContainerRef {
    bool map;  // else a list
    int32_t id;

    bool operator==(const DsContainerRef& other) const = default;
};

// The container an ownership tag names; false when the value carries no tag.
bool Ds_TaggedRef(const ScriptValue* value, DsContainerRef* out);

// True when some list or map holds a tag that names the container.
bool Ds_IsOwned(DsContainerRef child);

// nullptr when `owner` may take ownership of `child`, else the message that refuses it.
const char* Ds_OwnershipRefusal(DsContainerRef owner, DsContainerRef child);

// True, with `child` filled, when the value is a plain real whose truncated value names a live
// list (map).
bool Ds_NamedContainer(const ScriptValue* value, bool map, DsContainerRef* child);
// "Invalid list index for value" or "Invalid map index for value".
const char* Ds_InvalidValueText(bool map);

// The check before `owner` takes ownership of the list (map) that `value` names: nullptr, with
// `child` filled, when Ds_NamedContainer accepts the value and the ownership rules allow it; else
// the message that refuses it.
const char* Ds_CheckNewOwnership(DsContainerRef owner, const ScriptValue* value, bool map, DsContainerRef* child);
