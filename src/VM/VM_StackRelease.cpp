#include "VM/VM_StackRelease.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <vector>

#include "VM/VM_Exec.h"
#include "VM/VM_Format.h"
#include "VM/VM_Frame.h"
#include "VM/VM_Stack.h"
#include "VM/VM_StackShape.h"

namespace {

// A call's items between two of its with states: [begin, end), the stack's top first.
struct Stretch {
    uint8_t* begin;
    uint8_t* end;
};

// An item to release.
struct Release {
    uint8_t* at;
    uint8_t type;  // VM_TYPE_VAR or VM_TYPE_STRING

    bool operator==(const Release& other) const = default;
};

// The shapes of each code unit met, walked once however many open calls run it.
class CShapesOfCode {
public:
    const CVMStackShapes& Of(const uint8_t* code, uint32_t length)
    {
        std::unique_ptr<CVMStackShapes>& shapes = m_shapes[code];
        if (shapes == nullptr)
            shapes = std::make_unique<CVMStackShapes>(code, static_cast<int32_t>(length));
        return *shapes;
    }

private:
    std::unordered_map<const uint8_t*, std::unique_ptr<CVMStackShapes>> m_shapes;
};

// The stretches of one call's items: from `low` up to `floor`, then past each of its `withDepth`
// with states up to the floor the state names. False when they do not lie within the stack.
bool StretchesOf(const VMContext* ctx, uint8_t* low, uint8_t* floor, int32_t withDepth, std::vector<Stretch>* out)
{
    const uint8_t* top = VM_StackTop(ctx);
    uint8_t* end = floor;
    for (int32_t open = withDepth;; --open) {
        if (end < low || end > top)
            return false;
        out->push_back(Stretch{low, end});
        if (open <= 0)
            return true;
        if (top - end < static_cast<ptrdiff_t>(VM_WITH_STATE_SIZE))
            return false;
        low = end + VM_WITH_STATE_SIZE;
        end = VM_StackAt(ctx, reinterpret_cast<const VMWithState*>(end)->outer);
    }
}

// Lays the shape's items, top first, over the call's stretches, a with state between each two;
// the texts and variables among them go to `out`. False when they do not fit: a stretch holds
// more or less than the shape says, or the with states differ in number. Below an open shape's
// items the stack is not looked at.
bool Lay(const VMStackShape& shape, const std::vector<Stretch>& stretches, std::vector<Release>* out)
{
    size_t stretch = 0;
    uint8_t* at = stretches[0].begin;
    for (size_t i = shape.items.size(); i > 0; --i) {
        const uint8_t kind = shape.items[i - 1];
        if (kind == VM_SHAPE_WITH) {
            if (at != stretches[stretch].end || ++stretch == stretches.size())
                return false;
            at = stretches[stretch].begin;
            continue;
        }
        const uint32_t bytes = VM_ShapeItemBytes(kind);
        if (bytes == 0 || stretches[stretch].end - at < static_cast<ptrdiff_t>(bytes))
            return false;
        if (kind == VM_TYPE_VAR || kind == VM_TYPE_STRING)
            out->push_back(Release{at, kind});
        at += bytes;
    }
    return shape.open || (at == stretches[stretch].end && stretch + 1 == stretches.size());
}

// Adds the releases that every shape fitting the stretches lays alike: whichever of them the stack
// has, an item lies there. Shapes can fit and still differ, as a failed read's item (one variable)
// in the place of the two integers it took; what lies below both is still given back. Nothing when
// no shape fits.
void AddAgreedReleases(const std::vector<VMStackShape>& shapes, const std::vector<Stretch>& stretches,
                       std::vector<Release>* out)
{
    bool found = false;
    std::vector<Release> agreed;
    std::vector<Release> laid;
    for (const VMStackShape& shape : shapes) {
        laid.clear();
        if (!Lay(shape, stretches, &laid))
            continue;
        if (!found) {
            agreed.swap(laid);
            found = true;
            continue;
        }
        std::erase_if(agreed, [&](const Release& release) {
            return std::find(laid.begin(), laid.end(), release) == laid.end();
        });
    }
    out->insert(out->end(), agreed.begin(), agreed.end());
}

// The shapes the stack of a run ended at the instruction at `offset` may have: as the instruction
// left it (a stop at a backward jump or after a builtin), or as it found it with none or some of
// the items it takes gone (a stop before a call, or a run-time error, whose handler gives back
// what it took).
std::vector<VMStackShape> StoppedShapes(const CVMStackShapes& shapes, uint32_t offset)
{
    VMStackShape before;
    std::vector<VMStackShape> found;
    if (!shapes.Around(offset, &before, &found))
        return {};
    for (;;) {
        found.push_back(before);
        if (before.items.empty() || before.items.back() == VM_SHAPE_WITH)
            return found;
        before.items.pop_back();
    }
}

// The shape of a caller's items while its call at `offset` runs: as the call found them, without
// the arguments, which moved into the call's frame. None when the instruction there is no call
// or its arguments are not whole variables.
std::vector<VMStackShape> CallerShapes(const CVMStackShapes& shapes, const uint8_t* code, uint32_t length,
                                       uint32_t offset)
{
    VMStackShape before;
    std::vector<VMStackShape> after;
    if (offset + 4 > length || !shapes.Around(offset, &before, &after))
        return {};
    uint32_t word;
    memcpy(&word, code + offset, 4);
    if (VM_WordOpcode(word) != VM_OP_CALL)
        return {};
    for (int32_t count = VM_WordImmediate(word); count > 0; --count) {
        if (before.items.empty() || before.items.back() != VM_TYPE_VAR)
            return {};
        before.items.pop_back();
    }
    return {before};
}

}  // namespace

void VM_ReleaseStoppedItems(const VMContext* ctx, uint8_t* sp)
{
    CShapesOfCode shapesOf;
    std::vector<Release> releases;
    // The running code's items lie from sp up to its floor; each caller's from the frame of the
    // call it made up to its own floor.
    const uint8_t* code = ctx->code;
    uint32_t length = ctx->codeLength;
    uint32_t offset = ctx->stopAt;
    uint8_t* low = sp;
    uint8_t* floor = ctx->frame;
    int32_t withDepth = ctx->withDepth;
    for (int32_t calls = ctx->callDepth;; --calls) {
        std::vector<Stretch> stretches;
        if (!StretchesOf(ctx, low, floor, withDepth, &stretches))
            return;  // not a stack a run leaves: nothing is guessed at
        const CVMStackShapes& shapes = shapesOf.Of(code, length);
        AddAgreedReleases(calls == ctx->callDepth ? StoppedShapes(shapes, offset)
                                                  : CallerShapes(shapes, code, length, offset),
                          stretches, &releases);
        // Past the last stretch: the frame of the call this code runs in, or the top slot.
        uint8_t* frameAt = stretches.back().end;
        if (calls <= 0) {
            if (frameAt != VM_StackTop(ctx))
                return;
            break;
        }
        const auto* frame = reinterpret_cast<const VMCallFrame*>(frameAt);
        if (VM_StackTop(ctx) - frameAt < static_cast<ptrdiff_t>(VM_CALL_FRAME_SIZE) ||
            frame->floor < VM_CALL_FRAME_SIZE || frame->pc < 8)
            return;
        code = frame->unit->code;
        length = frame->unit->codeLength;
        offset = frame->pc - 8;  // the call: its word and its 4-byte operand
        low = frameAt + VM_CALL_FRAME_SIZE;
        floor = frameAt + frame->floor;
        withDepth = frame->withDepth;
    }
    for (const Release& release : releases)
        VM_FreeItem(release.type, release.at);
}
