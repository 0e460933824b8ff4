// The keys of a ds_map that share one hash. The hash is a CRC-32, which anyone can make collide
// (it is linear in the key's bits), so a map filled from a file, a peer or an HTTP reply may hold
// thousands of keys of one hash, or thousands of hashes that share a bucket (their low bits):
// walking a chain for every lookup or removal would make filling or emptying the map quadratic. A
// map keeps here every hash that has more than one node, from the moment its second node comes:
// the nodes in a search tree ordered by the keys themselves (no hash an outsider could aim at), so
// a lookup among them costs a logarithm, and in order of arrival, so the node that becomes the
// oldest of its hash when one leaves is known without a walk. A hash that never had a second node
// has no entry, so a map of ordinary keys has few. The table's chains, and so the walk order, are
// untouched: this only finds nodes. Keys that are equal (ScriptValue::Equals) as a lookup compares
// them are found oldest first, as a walk of the chain finds them; keys no lookup finds equal
// (arrays, NaN) are kept for the walks' search of an identical key.
#pragma once

#include "Support/Support_Hash.h"
#include "Support/Support_KeyedHash.h"
#include "Value/Code_Value.h"

#include <cstdint>
#include <map>
#include <unordered_map>

struct CDS_MapEntry;

// Places a map key's hash among the hashes of CDS_MapSameHash by the high half of its product with
// the process's secret multiplier: CRCs made to share bits do not share the container's buckets.
struct SDSMapHashOfHash {
    uint64_t multiplier = Support_KeyedMultiplier();
    size_t operator()(int32_t hash) const
    {
        return static_cast<size_t>((multiplier * static_cast<uint32_t>(hash)) >> 32);
    }
};

class CDS_MapSameHash {
public:
    using Node = SHashNode<CDS_MapEntry>;

    // `node` is now the newest of its hash, whose oldest node (another) is `oldest`.
    void Added(Node* oldest, Node* node);
    // `node` is about to leave its table: the oldest node of its hash that stays, nullptr when none
    // does.
    Node* Removing(const Node* node);

    // Among the nodes of the key's hash (which has a tree): the oldest whose key is equal to `key`
    // by value, else nullptr.
    Node* FindEqual(int32_t hash, const ScriptValue* key) const;
    // The oldest whose key has `key`'s kind word and the same text or payload bits, else nullptr.
    Node* FindIdentical(int32_t hash, const ScriptValue* key) const;

private:
    // A strict weak order of keys in which equal keys are equivalent: by kind, then by value
    // (reals by number with NaN after all others, by their bits; texts by their bytes, the null
    // text first; arrays and other kinds by their payload bits).
    struct KeyOrder {
        bool operator()(const ScriptValue* a, const ScriptValue* b) const;
    };
    struct Member {
        Node* node;
        uint64_t age;  // order of arrival in the chain
    };
    // Equivalent keys lie in order of arrival (a multimap inserts at the end of their range).
    struct Group {
        std::multimap<const ScriptValue*, Member, KeyOrder> members;
        std::map<uint64_t, Node*> byAge;  // the same nodes, oldest first
        uint64_t nextAge = 0;
    };

    const Group* GroupOf(int32_t hash) const;
    static void Insert(Group& group, Node* node);

    // Node-based: a group stays where it is while others come and go.
    std::unordered_map<int32_t, Group, SDSMapHashOfHash> m_groups;
};
