// The kinds of the items on the value stack at each instruction of a code unit, as far as the code
// tells them: a walk over every path from the code's start tracks what each instruction takes and
// pushes, in this machine's layout, and where paths meet keeps what they agree on. Stack shuffles
// (VM_Shuffle.h) are resolved on the way, since the items they pass decide where theirs goes.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

// Item kinds besides the value types d f i l b v s (0 to 6).
constexpr uint8_t VM_SHAPE_UNKNOWN = 16;  // an 8-byte item of unknown kind
constexpr uint8_t VM_SHAPE_WITH = 17;     // the state of a with block, below which nothing may reach
// Added to the kind of a variable or text item that a dup of a block copied bit for bit: the item
// and its copy hold the same text or array, so neither owns it alone.
constexpr uint8_t VM_SHAPE_SHARED = 0x80;

// The items on the stack at one place of the code, bottom to top.
struct VMStackShape {
    std::vector<uint8_t> items;
    bool open = false;  // items of unknown kind lie below them

    bool operator==(const VMStackShape& other) const = default;
};

// Bytes an item of the kind takes on this machine's stack (0 for a with state, which is the
// machine's own record rather than an item of the code).
uint32_t VM_ShapeItemBytes(uint8_t kind);

class CVMShapeWalk;

// The shapes of one code unit, walked once when made.
class CVMStackShapes {
public:
    CVMStackShapes(const uint8_t* code, int32_t length);
    ~CVMStackShapes();
    CVMStackShapes(const CVMStackShapes&) = delete;
    CVMStackShapes& operator=(const CVMStackShapes&) = delete;

    // The shape before the instruction at `offset` and, in `after`, the shapes it leaves along each
    // way it goes on (its fall-through, its jump when that sees another shape); none when its path
    // ends there. False when no path of the code reaches an instruction at that offset.
    bool Around(uint32_t offset, VMStackShape* before, std::vector<VMStackShape>* after) const;

private:
    std::unique_ptr<CVMShapeWalk> m_walk;
};
