/*
 * Sums the call trees of many status replies into one and prints it on request. Read decodes a
 * reply's flat item list into a temporary tree and hands it to Merge once the whole block has been
 * read, so a block that ends early changes no sums. PrintAndClear walks the summed tree and then
 * empties it, which makes each printout cover the time since the last one.
 */
#include "DebugClient_Profile.h"

#include <cstdio>
#include <utility>

#include "DebugClient_Say.h"
#include "DebugClient_Wire.h"

namespace {

// Deeper calls than this are summed into their caller's time only.
constexpr int kDeepestLevel = 1024;

// Child and sibling are positions in the item list, and one outside it ends the chain. The sums in
// Node are 64 bits wide, so adding up many replies has room.
struct WireItem {
    uint32_t id, calls, time;
    int32_t child, sibling;
};

}  // namespace

void CClientProfile::Clear()
{
    m_frames = 0;
    m_totalMs = 0;
    m_roots.clear();
}

// Nodes match by id among the children of the same parent. Held 3 calls and 40 us plus 2 calls and
// 10 us give 5 and 50, and the children are merged likewise; an unmatched node moves over with its
// whole subtree. The match is searched anew for each node, as push_back may move the held ones.
void CClientProfile::Merge(std::vector<Node>* into, std::vector<Node>&& from)
{
    for (Node& node : from) {
        Node* same = nullptr;
        for (Node& held : *into) {
            if (held.id == node.id)
                same = &held;
        }
        if (same == nullptr) {
            into->push_back(std::move(node));
            continue;
        }
        same->calls += node.calls;
        same->time += node.time;
        Merge(&same->children, std::move(node.children));
    }
}

bool CClientProfile::Read(CWireReader* reply)
{
    const int32_t frames = reply->S32();
    if (frames <= 0)
        return !reply->Failed();
    const float total = reply->F32();
    std::vector<int32_t> roots(reply->U32());
    for (int32_t& root : roots)
        root = reply->S32();
    std::vector<WireItem> items;
    if (!roots.empty()) {
        const int32_t count = reply->S32();
        // A braced list is evaluated from left to right, so the five reads follow the order of the
        // fields; function arguments would not promise that.
        for (int32_t i = 0; i < count && !reply->Failed(); ++i)
            items.push_back(WireItem{reply->U32(), reply->U32(), reply->U32(), reply->S32(), reply->S32()});
    }
    if (reply->Failed())
        return false;
    // The items into a tree, each item taken once, so that a damaged link never loops.
    std::vector<bool> taken(items.size());
    auto take = [&](int32_t index) {
        const bool fits = index >= 0 && static_cast<size_t>(index) < items.size() && !taken[static_cast<size_t>(index)];
        if (fits)
            taken[static_cast<size_t>(index)] = true;
        return fits;
    };
    const std::function<void(int32_t, int, std::vector<Node>*)> build = [&](int32_t first, int level,
                                                                          std::vector<Node>* into) {
        // Siblings are followed by the loop and children by recursion, so the level limit bounds
        // the stack. The level is tested before take, which leaves items that are too deep
        // unmarked.
        for (int32_t index = first; level < kDeepestLevel && take(index);
             index = items[static_cast<size_t>(index)].sibling) {
            const WireItem& item = items[static_cast<size_t>(index)];
            Node node{item.id, item.calls, item.time, {}};
            build(item.child, level + 1, &node.children);
            into->push_back(std::move(node));
        }
    };
    std::vector<Node> tree;
    for (int32_t root : roots) {
        if (!take(root))
            continue;
        const WireItem& item = items[static_cast<size_t>(root)];
        Node node{item.id, item.calls, item.time, {}};
        build(item.child, 1, &node.children);
        tree.push_back(std::move(node));
    }
    m_frames += frames;
    m_totalMs += static_cast<double>(total);
    Merge(&m_roots, std::move(tree));
    return true;
}

void CClientProfile::PrintAndClear(const std::function<std::string(uint32_t id)>& nameOf)
{
    char total[48];
    std::snprintf(total, sizeof total, "%.3f ms", m_totalMs);
    DebugClient_Say("profile: " + std::to_string(m_frames) + " frames, " + total);
    const std::function<void(const std::vector<Node>&, int)> print = [&](const std::vector<Node>& nodes, int depth) {
        for (const Node& node : nodes) {
            DebugClient_Say(std::string(static_cast<size_t>(2 * depth), ' ') + nameOf(node.id) + " calls " +
                            std::to_string(node.calls) + " time " + std::to_string(node.time) + " us");
            print(node.children, depth + 1);
        }
    };
    print(m_roots, 0);
    Clear();
}
