// A doubly linked list of pointers, kept in the order they were added. Nodes come from the memory
// manager. The list does not own its elements unless a removal's release mode says so. Main thread
// only.
#pragma once

#include "Platform/MemoryManager.h"
#include "Support/Support_Hash.h"

#include <cstdint>

template <typename T> struct SLinkedListNode {
    SLinkedListNode* next;
    SLinkedListNode* prev;
    T* data;
};

template <typename T> class SLinkedList {
public:
    using Node = SLinkedListNode<T>;

    SLinkedList() = default;
    // Frees the nodes; the elements are left alone (owners clear with their release mode first).
    ~SLinkedList() { Clear(HASH_RELEASE_NONE); }
    SLinkedList(const SLinkedList&) = delete;
    SLinkedList& operator=(const SLinkedList&) = delete;

    Node* Head() const { return m_head; }
    Node* Tail() const { return m_tail; }
    int32_t Count() const { return m_count; }

    // Appends a node at the tail.
    Node* Add(T* data)
    {
        Node* node = static_cast<Node*>(MEM_ALLOC(sizeof(Node)));
        node->data = data;
        node->next = nullptr;
        node->prev = m_tail;
        if (m_tail != nullptr)
            m_tail->next = node;
        else
            m_head = node;
        m_tail = node;
        ++m_count;
        return node;
    }

    // Removes the first node (from the head) holding `data`, releasing the element by the mode
    // (delete for HASH_RELEASE_DELETE, memory-manager free for HASH_RELEASE_FREE); false when absent.
    bool Remove(T* data, HashRelease release = HASH_RELEASE_NONE)
    {
        for (Node* node = m_head; node != nullptr; node = node->next) {
            if (node->data == data) {
                RemoveNode(node, release);
                return true;
            }
        }
        return false;
    }

    // Unlinks a node of this list, releases its element and frees the node.
    void RemoveNode(Node* node, HashRelease release)
    {
        if (node->prev != nullptr)
            node->prev->next = node->next;
        else
            m_head = node->next;
        if (node->next != nullptr)
            node->next->prev = node->prev;
        else
            m_tail = node->prev;
        --m_count;
        T* data = node->data;
        MEM_FREE(node);
        HashReleaseValue(data, release);
    }

    // Removes every node, head to tail, releasing the elements by the mode.
    void Clear(HashRelease release)
    {
        Node* node = m_head;
        m_head = nullptr;
        m_tail = nullptr;
        m_count = 0;
        while (node != nullptr) {
            Node* next = node->next;
            T* data = node->data;
            MEM_FREE(node);
            HashReleaseValue(data, release);
            node = next;
        }
    }

private:
    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    int32_t m_count = 0;
};
