// The keys of a ds_map that share one hash, once there are many of them. The hash is a CRC-32,
// which anyone can make collide (it is linear in the key's bits), so a map filled from a file, a
// peer or an HTTP reply may hold thousands of keys of one hash: walking their chain for every
// lookup would make filling the map quadratic. A map keeps one of these beside its table for each
// hash whose chain a lookup found longer than kWalkLimit: the chain's keys in a search tree, ordered
// by the keys themselves (no hash an outsider could aim at), so a lookup among them costs a
// logarithm. The table's chains, and so the map's walk order, are untouched: the tree only finds
// nodes. Keys that are equal (ScriptValue::Equals) as a lookup compares them are found oldest
// first, as a walk of the chain finds them; keys no lookup finds equal (arrays, NaN) are kept for
// the walks' search of an identical key.
#pragma once

#include "Support/Support_Hash.h"
#include "Value/Code_Value.h"

#include <cstdint>
#include <map>
#include <memory>

struct CDS_MapEntry;

class CDS_MapSameHash {
public:
    using Node = SHashNode<CDS_MapEntry>;

    // Nodes of one hash a lookup passes on the chain before the hash gets a tree.
    static constexpr int32_t kWalkLimit = 8;

    bool Empty() const { return m_groups.empty(); }
    bool Has(int32_t hash) const { return m_groups.find(hash) != m_groups.end(); }
    // Builds the tree of a hash from its chain: `oldest` and the nodes of its key after it.
    void Build(Node* oldest);
    // A node of a hash is now the newest of its chain, or about to leave it; nothing for a hash
    // without a tree.
    void Added(Node* node);
    void Removing(const Node* node);
    void Clear() { m_groups.clear(); }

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
        uint64_t nextAge = 0;
    };

    const Group* GroupOf(int32_t hash) const;
    static void Insert(Group& group, Node* node);

    std::map<int32_t, std::unique_ptr<Group>> m_groups;
};
