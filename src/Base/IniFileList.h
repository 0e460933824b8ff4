// A list of the nodes of an INI text (its sections, or a section's keys) that adds at its head and
// finds the first node of a name in constant time however long the list grows: beside the list it
// keeps an index from each name to the first node of that name in list order, and each node links
// to the next node of its name, so that unlinking the first one makes the next visible without a
// search. Names come from files a game reads (settings, mods, downloads), so the index hashes them
// with the per-process key (Support_KeyedHash.h). A node type has `next`, `prev` and `sameName`
// pointers and its name in the member `Name`, which must not change while the node is listed.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Support/Support_KeyedHash.h"

template <typename Node, std::string Node::*Name> class CIniList {
public:
    CIniList() = default;
    ~CIniList() { Clear(); }
    CIniList(const CIniList&) = delete;
    CIniList& operator=(const CIniList&) = delete;

    Node* Head() const { return m_head; }

    // The first node in list order named `name`; nullptr when none is.
    Node* Find(std::string_view name) const
    {
        const auto found = m_first.find(name);
        return found != m_first.end() ? found->second : nullptr;
    }

    // Takes `node` (allocated with new, its name set) and lists it first.
    void AddAtHead(Node* node)
    {
        node->prev = nullptr;
        node->next = m_head;
        if (m_head != nullptr)
            m_head->prev = node;
        m_head = node;
        Node*& first = m_first[std::string_view(node->*Name)];
        node->sameName = first;
        first = node;
    }

    // Unlinks and frees the first node named `name`; false when there is none.
    bool DeleteFirst(std::string_view name)
    {
        const auto found = m_first.find(name);
        if (found == m_first.end())
            return false;
        Node* node = found->second;
        // The index's key views the node's name: the next node of the name takes the entry with
        // a key of its own.
        m_first.erase(found);
        if (node->sameName != nullptr)
            m_first.emplace(std::string_view(node->sameName->*Name), node->sameName);
        (node->prev != nullptr ? node->prev->next : m_head) = node->next;
        if (node->next != nullptr)
            node->next->prev = node->prev;
        delete node;
        return true;
    }

    void Clear()
    {
        m_first.clear();
        while (m_head != nullptr) {
            Node* next = m_head->next;
            delete m_head;
            m_head = next;
        }
    }

private:
    Node* m_head = nullptr;
    std::unordered_map<std::string_view, Node*, SSupportTextHash> m_first;
};
