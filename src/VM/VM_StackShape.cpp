#include "VM/VM_StackShape.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "VM/VM_Format.h"
#include "VM/VM_Shuffle.h"

namespace {

constexpr uint8_t kUnknown = VM_SHAPE_UNKNOWN;
constexpr uint8_t kWith = VM_SHAPE_WITH;
constexpr uint8_t kShared = VM_SHAPE_SHARED;
// Items tracked from the top; those further down count as unknown.
constexpr size_t kTrackedItems = 256;

// Bytes in the data file's layout; 0 when unknown.
uint32_t FileSize(uint8_t kind)
{
    switch (kind & ~kShared) {
    case VM_TYPE_DOUBLE:
    case VM_TYPE_LONG:
        return 8;
    case VM_TYPE_FLOAT:
    case VM_TYPE_INT:
    case VM_TYPE_BOOL:
    case VM_TYPE_STRING:
        return 4;
    case VM_TYPE_VAR:
        return 16;
    default:
        return 0;
    }
}

uint32_t OwnSize(uint8_t kind)
{
    return VM_ShapeItemBytes(kind);
}

// The item kind a value type is pushed as (a watch text is a text).
uint8_t KindOfType(uint8_t type)
{
    return type == VM_TYPE_WATCH ? static_cast<uint8_t>(VM_TYPE_STRING) : type;
}

struct Shape : VMStackShape {
    bool reached = false;

    void Push(uint8_t kind)
    {
        items.push_back(kind);
        if (items.size() > kTrackedItems) {
            items.erase(items.begin());
            open = true;
        }
    }
    void Forget()
    {
        items.clear();
        open = true;
    }
    // Takes `bytes` off the top as the machine does; false when they would reach below the
    // code's items or into a with block (the machine stops there with an underflow).
    bool Take(uint32_t bytes)
    {
        while (bytes > 0) {
            if (items.empty())
                return open;
            const uint8_t top = items.back();
            if (top == kWith)
                return false;
            const uint32_t size = OwnSize(top);
            items.pop_back();
            if (size > bytes) {
                items.push_back(kUnknown);  // the rest of a variable read in halves
                return true;
            }
            bytes -= size;
        }
        return true;
    }
};

// The result kind of a two-operand instruction by its written types.
uint8_t OperatorResult(uint8_t opcode, uint8_t left, uint8_t right)
{
    // A comparison leaves a boolean whatever its operands.
    if (opcode >= VM_OP_SLT && opcode <= VM_OP_SGT)
        return VM_TYPE_BOOL;
    if (left == VM_TYPE_VAR || right == VM_TYPE_VAR)
        return VM_TYPE_VAR;
    const bool bitwise =
        opcode == VM_OP_AND || opcode == VM_OP_OR || opcode == VM_OP_XOR || opcode == VM_OP_SHL || opcode == VM_OP_SHR;
    if (bitwise && left == VM_TYPE_BOOL && right == VM_TYPE_BOOL && opcode != VM_OP_SHL && opcode != VM_OP_SHR)
        return VM_TYPE_BOOL;
    if (!bitwise && opcode == VM_OP_ADD && left == VM_TYPE_STRING && right == VM_TYPE_STRING)
        return VM_TYPE_STRING;
    if (!bitwise && opcode == VM_OP_MUL && right == VM_TYPE_STRING && (left == VM_TYPE_DOUBLE || left == VM_TYPE_INT))
        return VM_TYPE_STRING;
    const auto numeric = [](uint8_t t) { return t == VM_TYPE_DOUBLE || t == VM_TYPE_INT || t == VM_TYPE_LONG; };
    if (!numeric(left) || !numeric(right))
        return kUnknown;
    if (left == VM_TYPE_DOUBLE || right == VM_TYPE_DOUBLE)
        return VM_TYPE_DOUBLE;
    return left == VM_TYPE_INT && right == VM_TYPE_INT ? VM_TYPE_INT : VM_TYPE_LONG;
}

}  // namespace

class CVMShapeWalk {
public:
    CVMShapeWalk(const uint8_t* code, int32_t length) : m_code(code), m_length(length > 0 ? length & ~3 : 0) {}

    // Finds where instructions start and where branches land; false when the code has no
    // instruction at its start. `hasShuffle` tells whether any instruction is a shuffle.
    bool Prepare(bool* hasShuffle);
    // Walks every path until each leader's shape settles.
    void Settle();
    // Walks every reached path once more with its settled shape, handing each resolved shuffle to
    // the sink; false, with a description, for the first that cannot be resolved.
    bool ResolveShuffles(VMShuffleSink sink, void* user, char* error, size_t errorSize);
    // CVMStackShapes::Around over the settled shapes.
    bool Around(uint32_t offset, VMStackShape* before, std::vector<VMStackShape>* after) const;

private:
    struct Instruction {
        uint32_t word;
        uint32_t next;  // offset of the following instruction
    };
    // Where one instruction leaves the shape: its successors (none when its path ends).
    struct Step {
        bool falls = false;
        bool jumps = false;
        int64_t target = 0;
        Shape jumpShape;  // when the jump sees another shape than the fall-through
        bool ownJumpShape = false;
    };

    bool Decode(uint32_t offset, Instruction* out) const;
    bool IsInstruction(int64_t offset) const
    {
        return offset >= 0 && offset < m_length && m_starts[static_cast<size_t>(offset / 4)] != 0;
    }
    void Transfer(uint32_t offset, const Instruction& ins, Shape* shape, Step* step) const;
    bool Resolve(uint32_t word, Shape* shape, VMShuffle* shuffle, const char** why) const;
    void Merge(int64_t target, const Shape& shape);
    // Runs the instructions from a leader to the next leader or the end of its path; before the
    // final walk it hands the shapes on to the branch targets and the next leader.
    void Walk(uint32_t leader);
    // A shuffle met by the final walk: handed to the sink when resolved, else the first failure
    // is kept.
    void Resolved(uint32_t offset, const VMShuffle* shuffle, const char* why) const;

    const uint8_t* m_code;
    int32_t m_length;
    std::vector<uint8_t> m_starts;   // per word: an instruction starts there
    std::vector<uint8_t> m_leaders;  // per word: a branch lands there
    std::unordered_map<uint32_t, Shape> m_entry;
    std::vector<uint32_t> m_work;
    // The final walk's findings.
    bool m_final = false;
    VMShuffleSink m_sink = nullptr;
    void* m_user = nullptr;
    mutable int64_t m_failedAt = -1;
    mutable const char* m_why = nullptr;
};

bool CVMShapeWalk::Decode(uint32_t offset, Instruction* out) const
{
    if (offset + 4 > static_cast<uint32_t>(m_length))
        return false;
    uint32_t word;
    memcpy(&word, m_code + offset, 4);
    const uint8_t opcode = VM_WordOpcode(word);
    uint32_t size = 0;
    if (opcode != VM_OP_BREAK) {
        if (!VM_IsKnownOpcode(opcode))
            return false;
        if ((opcode & VM_OPCODE_HAS_OPERAND) != 0)
            size = g_VMInlineOperandSize[VM_WordFirstType(word)];
    }
    if (size > static_cast<uint32_t>(m_length) - offset - 4)
        return false;
    *out = Instruction{word, offset + 4 + size};
    return true;
}

bool CVMShapeWalk::Resolve(uint32_t word, Shape* shape, VMShuffle* shuffle, const char** why) const
{
    const int32_t below = static_cast<int8_t>(word & 0xFF);
    const int32_t raise = static_cast<int8_t>((word >> 8) & 0xFF);
    if (below < 0 || raise < 0) {
        *why = "moves outside the stack";
        return false;
    }
    std::vector<uint8_t>& items = shape->items;
    const uint32_t itemSize = g_VMStackItemSize[VM_WordSecondType(word)];
    size_t top = items.size();  // items[top - 1] is the moved item, when there is one
    if (itemSize != 0) {
        if (items.empty()) {
            *why = shape->open ? "moves an item of unknown kind" : "reaches below its block";
            return false;
        }
        if (items.back() == kWith) {
            *why = "reaches below its block";
            return false;
        }
        if (OwnSize(items.back()) != itemSize) {
            *why = "moves an item of another size than its type";
            return false;
        }
        --top;
    }
    // The items moved past, down from the moved item.
    const uint32_t wanted = static_cast<uint32_t>(below) * 4;
    uint32_t fileBytes = 0;
    uint32_t ownBytes = 0;
    size_t at = top;
    while (fileBytes < wanted) {
        if (at == 0) {
            *why = shape->open ? "passes items of unknown kind" : "reaches below its block";
            return false;
        }
        const uint8_t kind = items[at - 1];
        if (kind == kWith) {
            *why = "reaches below its block";
            return false;
        }
        if (FileSize(kind) == 0) {
            *why = "passes items of unknown kind";
            return false;
        }
        fileBytes += FileSize(kind);
        ownBytes += OwnSize(kind);
        --at;
    }
    if (fileBytes != wanted) {
        *why = "ends inside an item";
        return false;
    }
    if (itemSize != 0) {
        const uint8_t moved = items.back();
        items.pop_back();
        items.insert(items.begin() + static_cast<ptrdiff_t>(at), moved);
    }
    // The items dropped afterwards, from the top.
    const uint32_t dropped = static_cast<uint32_t>(raise) * 4;
    uint32_t dropFile = 0;
    uint32_t dropOwn = 0;
    while (dropFile < dropped) {
        if (items.empty()) {
            *why = shape->open ? "drops items of unknown kind" : "reaches below its block";
            return false;
        }
        const uint8_t kind = items.back();
        if (kind == kWith) {
            *why = "reaches below its block";
            return false;
        }
        if (FileSize(kind) == 0) {
            *why = "drops items of unknown kind";
            return false;
        }
        dropFile += FileSize(kind);
        dropOwn += OwnSize(kind);
        items.pop_back();
    }
    if (dropFile != dropped) {
        *why = "ends inside an item";
        return false;
    }
    *shuffle = VMShuffle{ownBytes, dropOwn};
    return true;
}

void CVMShapeWalk::Transfer(uint32_t offset, const Instruction& ins, Shape* shape, Step* step) const
{
    const uint32_t word = ins.word;
    const uint8_t opcode = VM_WordOpcode(word);
    const uint8_t first = VM_WordFirstType(word);
    const uint8_t second = VM_WordSecondType(word);
    step->falls = true;
    const auto take = [&](uint32_t bytes) {
        if (!shape->Take(bytes))
            step->falls = false;
        return step->falls;
    };
    const auto jumpTo = [&]() {
        step->jumps = true;
        step->target = static_cast<int64_t>(offset) + static_cast<int64_t>(VM_WordBranchOffset(word)) * 4;
    };
    uint32_t operand = 0;
    if (ins.next - offset >= 8)
        memcpy(&operand, m_code + offset + 4, 4);
    const auto targetBytes = [&]() {
        return ((operand & VM_VAR_NO_INDEX) == 0 ? VM_SLOT_SIZE : 0) +
               ((operand & VM_VAR_IMMEDIATE_INSTANCE) == 0 ? VM_SLOT_SIZE : 0);
    };

    switch (opcode) {
    case VM_OP_PUSH:
        if (first == VM_TYPE_VAR) {
            if (take(targetBytes()))
                shape->Push(VM_TYPE_VAR);
        } else if (first == VM_TYPE_E) {
            shape->Push(VM_TYPE_INT);
        } else if (g_VMStackItemSize[first] != 0) {
            shape->Push(KindOfType(first));
        }
        return;
    case VM_OP_POP:
        if (first == VM_TYPE_E) {
            VMShuffle shuffle;
            const char* why = nullptr;
            const bool resolved = Resolve(word, shape, &shuffle, &why);
            Resolved(offset, resolved ? &shuffle : nullptr, why);
            if (!resolved)
                shape->Forget();
            return;
        }
        if (first != VM_TYPE_VAR && first != VM_TYPE_INT) {
            step->falls = false;  // a malformed store ends the run
            return;
        }
        take(targetBytes() + g_VMStackItemSize[second]);
        return;
    case VM_OP_DUP: {
        const int32_t count = VM_WordImmediate(word) + 1;
        const uint32_t size = g_VMStackItemSize[first];
        if (count <= 0 || size == 0 || first == VM_TYPE_WATCH)
            return;
        if (first == VM_TYPE_VAR || first == VM_TYPE_STRING) {
            if (!shape->items.empty() && shape->items.back() == kWith) {
                step->falls = false;
                return;
            }
            if (shape->items.empty() && !shape->open) {
                step->falls = false;
                return;
            }
            // Each copy is a text or value of its own, whatever the item copied shares.
            const uint8_t top = !shape->items.empty() && OwnSize(shape->items.back()) == size
                                    ? static_cast<uint8_t>(shape->items.back() & ~kShared)
                                    : first;
            for (int32_t i = 0; i < count; ++i)
                shape->Push(top);
            return;
        }
        // A block of `count` slots, copied bit for bit as the items that make it up.
        const uint32_t bytes = size * static_cast<uint32_t>(count);
        std::vector<uint8_t> block;
        uint32_t covered = 0;
        size_t at = shape->items.size();
        while (covered < bytes && at > 0 && shape->items[at - 1] != kWith) {
            covered += OwnSize(shape->items[at - 1]);
            --at;
        }
        if (covered < bytes && (at > 0 || !shape->open)) {
            step->falls = false;  // below the block or the code's items: an underflow
            return;
        }
        // A text or value copied bit for bit, whole or in part, is then held twice: neither item
        // owns it alone.
        for (size_t i = at; i < shape->items.size(); ++i) {
            const uint8_t kind = shape->items[i] & ~kShared;
            if (kind == VM_TYPE_VAR || kind == VM_TYPE_STRING)
                shape->items[i] |= kShared;
        }
        if (covered == bytes)
            block.assign(shape->items.begin() + static_cast<ptrdiff_t>(at), shape->items.end());
        else
            block.assign(static_cast<size_t>(count), kUnknown);  // below the tracked items, or cut
        for (uint8_t kind : block)
            shape->Push(kind);
        return;
    }
    case VM_OP_POPZ:
        if (g_VMStackItemSize[first] != 0 && first != VM_TYPE_WATCH)
            take(g_VMStackItemSize[first]);
        return;
    case VM_OP_CONV:
        if (take(g_VMStackItemSize[first]) && g_VMStackItemSize[second] != 0)
            shape->Push(KindOfType(second));
        return;
    case VM_OP_NEG:
    case VM_OP_NOT:
        if (take(g_VMStackItemSize[first]) && g_VMStackItemSize[first] != 0)
            shape->Push(KindOfType(first));
        return;
    case VM_OP_CALL: {
        const int32_t count = VM_WordImmediate(word);
        if (count < 0) {
            step->falls = false;
            return;
        }
        if (take(static_cast<uint32_t>(count) * VM_VAR_ITEM_SIZE))
            shape->Push(VM_TYPE_VAR);
        return;
    }
    case VM_OP_RET:
    case VM_OP_EXIT:
        step->falls = false;
        return;
    case VM_OP_B:
        step->falls = false;
        jumpTo();
        return;
    case VM_OP_BT:
    case VM_OP_BF:
        if (take(VM_SLOT_SIZE))
            jumpTo();
        return;
    case VM_OP_PUSHENV:
        if (take(VM_SLOT_SIZE)) {
            shape->Push(kWith);
            jumpTo();  // to the block's popenv when there is no instance
        }
        return;
    case VM_OP_POPENV: {
        const bool breaks = ((word >> 16) & 0xFF) == VM_POPENV_BREAK_TYPES;
        if (shape->items.empty()) {
            // The state lies among the unknown items, or there is none (then the run ends).
            if (!shape->open)
                step->falls = false;
            else if (!breaks)
                jumpTo();
            return;
        }
        if (shape->items.back() != kWith) {
            step->falls = false;  // anything else on top of the state: the run ends
            return;
        }
        if (!breaks) {
            jumpTo();  // back to the block's start, the state kept
            step->jumpShape = *shape;
            step->ownJumpShape = true;
        }
        shape->items.pop_back();
        return;
    }
    case VM_OP_BREAK:
        return;
    default: {
        if (opcode < VM_OP_CONV || opcode > VM_OP_SGT) {
            step->falls = false;
            return;
        }
        if (take(g_VMStackItemSize[first]) && take(g_VMStackItemSize[second]))
            shape->Push(OperatorResult(opcode, second, first));
        return;
    }
    }
}

void CVMShapeWalk::Resolved(uint32_t offset, const VMShuffle* shuffle, const char* why) const
{
    if (!m_final)
        return;
    if (shuffle != nullptr) {
        if (m_sink != nullptr)
            m_sink(offset, *shuffle, m_user);
    } else if (m_failedAt < 0) {
        m_failedAt = offset;
        m_why = why;
    }
}

void CVMShapeWalk::Merge(int64_t target, const Shape& shape)
{
    if (!IsInstruction(target))
        return;  // the end of the code, or no instruction: the path ends
    Shape& entry = m_entry[static_cast<uint32_t>(target)];
    if (!entry.reached) {
        entry = shape;
        entry.reached = true;
        m_work.push_back(static_cast<uint32_t>(target));
        return;
    }
    if (entry == shape)
        return;
    // Keep the items both agree on, from the top, shared when either path shares it; anything
    // below becomes unknown.
    const auto item = [](const Shape& from, size_t fromTop) { return from.items[from.items.size() - 1 - fromTop]; };
    size_t same = 0;
    const size_t limit = entry.items.size() < shape.items.size() ? entry.items.size() : shape.items.size();
    while (same < limit && ((item(entry, same) ^ item(shape, same)) & ~kShared) == 0)
        ++same;
    Shape merged;
    merged.items.assign(entry.items.end() - static_cast<ptrdiff_t>(same), entry.items.end());
    for (size_t k = 0; k < same; ++k)
        merged.items[same - 1 - k] |= item(shape, k) & kShared;
    merged.open = entry.open || shape.open || same != entry.items.size() || same != shape.items.size();
    merged.reached = true;
    if (merged == entry)
        return;
    entry = merged;
    m_work.push_back(static_cast<uint32_t>(target));
}

void CVMShapeWalk::Walk(uint32_t leader)
{
    Shape shape = m_entry[leader];
    uint32_t offset = leader;
    for (;;) {
        Instruction ins;
        if (!Decode(offset, &ins))
            return;
        Step step;
        Transfer(offset, ins, &shape, &step);
        if (!m_final && step.jumps)
            Merge(step.target, step.ownJumpShape ? step.jumpShape : shape);
        if (!step.falls)
            return;
        offset = ins.next;
        if (offset >= static_cast<uint32_t>(m_length))
            return;
        if (m_leaders[offset / 4] != 0) {
            if (!m_final)
                Merge(offset, shape);
            return;
        }
    }
}

bool CVMShapeWalk::Prepare(bool* hasShuffle)
{
    const size_t words = static_cast<size_t>(m_length / 4);
    m_starts.assign(words, 0);
    m_leaders.assign(words, 0);
    *hasShuffle = false;
    for (uint32_t offset = 0; offset < static_cast<uint32_t>(m_length);) {
        Instruction ins;
        if (!Decode(offset, &ins)) {
            offset += 4;
            continue;
        }
        m_starts[offset / 4] = 1;
        const uint8_t opcode = VM_WordOpcode(ins.word);
        *hasShuffle = *hasShuffle || (opcode == VM_OP_POP && VM_WordFirstType(ins.word) == VM_TYPE_E);
        offset = ins.next;
    }
    for (uint32_t offset = 0; offset < static_cast<uint32_t>(m_length); offset += 4) {
        if (m_starts[offset / 4] == 0)
            continue;
        uint32_t word;
        memcpy(&word, m_code + offset, 4);
        const uint8_t opcode = VM_WordOpcode(word);
        if ((opcode & VM_OPCODE_BRANCH) != 0 && opcode != VM_OP_BREAK) {
            const int64_t target = static_cast<int64_t>(offset) + static_cast<int64_t>(VM_WordBranchOffset(word)) * 4;
            if (IsInstruction(target))
                m_leaders[static_cast<size_t>(target / 4)] = 1;
        }
    }
    if (m_length == 0 || m_starts[0] == 0)
        return false;
    m_leaders[0] = 1;
    return true;
}

void CVMShapeWalk::Settle()
{
    Shape start;
    start.reached = true;
    m_entry[0] = start;
    m_work.push_back(0);
    while (!m_work.empty()) {
        const uint32_t leader = m_work.back();
        m_work.pop_back();
        Walk(leader);
    }
}

bool CVMShapeWalk::ResolveShuffles(VMShuffleSink sink, void* user, char* error, size_t errorSize)
{
    m_final = true;
    m_sink = sink;
    m_user = user;
    for (auto& entry : m_entry) {
        if (entry.second.reached)
            Walk(entry.first);
    }
    m_final = false;
    if (m_failedAt < 0)
        return true;
    if (error != nullptr && errorSize > 0)
        snprintf(error, errorSize, "stack shuffle at %lld %s", static_cast<long long>(m_failedAt), m_why);
    return false;
}

bool CVMShapeWalk::Around(uint32_t offset, VMStackShape* before, std::vector<VMStackShape>* after) const
{
    if (m_entry.empty() || !IsInstruction(offset))
        return false;
    // The instruction lies on the straight run from the nearest leader at or before it.
    uint32_t leader = offset;
    while (m_leaders[leader / 4] == 0)
        leader -= 4;
    const auto found = m_entry.find(leader);
    if (found == m_entry.end() || !found->second.reached)
        return false;
    Shape shape = found->second;
    for (uint32_t at = leader;;) {
        Instruction ins;
        if (!Decode(at, &ins))
            return false;
        if (at == offset)
            *before = shape;
        Step step;
        Transfer(at, ins, &shape, &step);
        if (at == offset) {
            after->clear();
            if (step.falls)
                after->push_back(shape);
            if (step.jumps && (!step.falls || (step.ownJumpShape && !(step.jumpShape == shape))))
                after->push_back(step.ownJumpShape ? step.jumpShape : shape);
            return true;
        }
        if (!step.falls)
            return false;
        at = ins.next;
        if (at > offset)
            return false;
    }
}

uint32_t VM_ShapeItemBytes(uint8_t kind)
{
    kind &= ~kShared;
    if (kind == kUnknown)
        return VM_SLOT_SIZE;
    return kind < 16 ? g_VMStackItemSize[kind] : 0;
}

CVMStackShapes::CVMStackShapes(const uint8_t* code, int32_t length)
    : m_walk(std::make_unique<CVMShapeWalk>(code, length))
{
    bool hasShuffle = false;
    if (m_walk->Prepare(&hasShuffle))
        m_walk->Settle();
}

CVMStackShapes::~CVMStackShapes() = default;

bool CVMStackShapes::Around(uint32_t offset, VMStackShape* before, std::vector<VMStackShape>* after) const
{
    return m_walk->Around(offset, before, after);
}

bool VM_ResolveShuffles(const uint8_t* code, int32_t length, VMShuffleSink sink, void* user, char* error,
                        size_t errorSize)
{
    if (error != nullptr && errorSize > 0)
        error[0] = '\0';
    if (code == nullptr || length <= 0)
        return true;
    CVMShapeWalk walk(code, length);
    bool hasShuffle = false;
    if (!walk.Prepare(&hasShuffle) || !hasShuffle)
        return true;
    walk.Settle();
    return walk.ResolveShuffles(sink, user, error, errorSize);
}
