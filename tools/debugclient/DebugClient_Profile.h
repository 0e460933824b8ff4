// The profile the debugger gathers: every status reply carries the tree of the frames measured
// since the one before (and the runner starts over), so the trees are summed here until the user
// asks for them; a status asked for the frame rate or the output loses nothing.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class CWireReader;

class CClientProfile {
public:
    // Adds the profiler block of a status reply; false when it is damaged.
    bool Read(CWireReader* reply);
    // "profile: N frames, T ms" and the call tree, two spaces a level; then starts over.
    void PrintAndClear(const std::function<std::string(uint32_t id)>& nameOf);
    void Clear();

private:
    struct Node {
        uint32_t id = 0;
        uint64_t calls = 0;
        uint64_t time = 0;
        std::vector<Node> children;
    };
    static void Merge(std::vector<Node>* into, std::vector<Node>&& from);

    int64_t m_frames = 0;
    double m_totalMs = 0;
    std::vector<Node> m_roots;
};
