// With blocks: pushenv and popenv of the bytecode, and the with iterator of natively compiled
// code. Both visit a target's instances in the same order (VM_Frame.h).
#include <new>

#include "VM/VM_Compiled.h"
#include "VM/VM_Error.h"
#include "VM/VM_Format.h"
#include "VM/VM_Frame.h"
#include "VM/VM_Handlers.h"
#include "VM/VM_Stack.h"
#include "Platform/MemoryManager.h"
#include "Script/Script_Host.h"
#include "Code/Code_Stop.h"

namespace {

// The instances of a visit in list order; the first few without an allocation.
class CTargetList {
public:
    CTargetList() = default;
    ~CTargetList()
    {
        if (m_items != m_inline)
            MEM_FREE(m_items);
    }
    // A copy would share the heap block and free it twice, or point into the other list's
    // m_inline.
    CTargetList(const CTargetList&) = delete;
    CTargetList& operator=(const CTargetList&) = delete;

    // Callback for forEachTarget, with the list as user. The ninth instance moves the items from
    // m_inline to a heap block of 16, and later growth doubles that again.
    static bool Add(CGameInstance* instance, void* user)
    {
        auto* self = static_cast<CTargetList*>(user);
        if (self->m_count == self->m_capacity) {
            const int32_t grown = self->m_capacity * 2;
            auto* items = static_cast<CGameInstance**>(MEM_ALLOC(sizeof(CGameInstance*) * static_cast<size_t>(grown)));
            for (int32_t i = 0; i < self->m_count; ++i)
                items[i] = self->m_items[i];
            if (self->m_items != self->m_inline)
                MEM_FREE(self->m_items);
            self->m_items = items;
            self->m_capacity = grown;
        }
        self->m_items[self->m_count++] = instance;
        return true;
    }
    int32_t Count() const { return m_count; }
    CGameInstance* At(int32_t index) const { return m_items[index]; }

private:
    CGameInstance* m_inline[8] = {};
    CGameInstance** m_items = m_inline;
    int32_t m_count = 0;
    int32_t m_capacity = 8;
};

bool IsInstanceTarget(int32_t target)
{
    return target == VM_INSTANCE_ALL || target >= 0;
}

// Ends the innermost with block of the running call; answers the stack pointer above its state.
uint8_t* CloseInnermost(VMContext* ctx)
{
    // Frees the list and unlinks the state, but leaves self and other alone: VM_OpPopEnv restores
    // them before calling. outer must be read before the state is destroyed.
    auto* state = reinterpret_cast<VMWithState*>(ctx->frame);
    uint8_t* above = ctx->frame + VM_WITH_STATE_SIZE;
    MEM_FREE(state->list);
    ctx->frame = VM_StackAt(ctx, state->outer);
    --ctx->withDepth;
    state->~VMWithState();
    return above;
}

}  // namespace

int32_t VM_CollectWithTargets(int32_t target, uint32_t lists, CGameInstance** first, CGameInstance*** rest)
{
    *first = nullptr;
    *rest = nullptr;
    CTargetList found;
    g_ScriptInstances->forEachTarget(target, lists, CTargetList::Add, &found);
    const int32_t count = found.Count();
    if (count == 0)
        return 0;
    // Two instances a, b run as a, b; more run from the last backwards.
    const bool lastFirst = count > 2;
    *first = found.At(lastFirst ? count - 1 : 0);
    if (count > 1) {
        // The caller owns this block. With a, b, c, d found, first is d and the block holds c, b,
        // a; with a, b found, first is a and the block holds b. The list is fixed here, so
        // instances made while the with block runs are not added to it.
        auto* others = static_cast<CGameInstance**>(MEM_ALLOC(sizeof(CGameInstance*) * static_cast<size_t>(count - 1)));
        for (int32_t i = 0; i < count - 1; ++i)
            others[i] = lastFirst ? found.At(count - 2 - i) : found.At(1 + i);
        *rest = others;
    }
    return count;
}

void VM_CloseWithBlocks(VMContext* ctx)
{
    // Ends when CloseInnermost has brought withDepth to 0. self and other are not restored on this
    // path.
    while (ctx->withDepth > 0)
        CloseInnermost(ctx);
}

uint8_t* VM_OpPushEnv(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx)
{
    if (!VM_StackHolds(ctx, sp, VM_SLOT_SIZE))
        return VM_StackUnderflow(ctx, sp);
    // Read in place: on the two errors below, the target is still on the stack.
    const int32_t target = VM_LoadInt(sp);
    if (target == VM_INSTANCE_GLOBAL) {
        VM_RuntimeError(ctx, "Cannot use global in with statement");
        return sp;
    }
    if (target == VM_INSTANCE_LOCAL) {
        VM_RuntimeError(ctx, "Cannot use local in with statement");
        return sp;
    }
    sp += VM_SLOT_SIZE;

    CGameInstance* first = nullptr;
    // Whatever the target, other inside the block is the self outside it, so a target of other
    // swaps the two.
    CGameInstance* other = ctx->self;
    CGameInstance** rest = nullptr;
    int32_t count = 0;
    if (target == VM_INSTANCE_SELF || target == VM_INSTANCE_NOT_SPECIFIED) {
        first = ctx->self;
        count = 1;
    } else if (target == VM_INSTANCE_OTHER) {
        first = ctx->other;
        count = 1;
    } else if (IsInstanceTarget(target)) {
        count = VM_CollectWithTargets(target, WORLD_LISTS_WITH, &first, &rest);
    }

    uint8_t* moved = VM_StackReserve(ctx, sp, VM_WITH_STATE_SIZE);
    if (moved == nullptr) {
        // No state exists yet to own the list, so it is freed here.
        MEM_FREE(rest);
        return sp;
    }
    uint8_t* at = moved - VM_WITH_STATE_SIZE;
    // The stored count leaves out the first instance, which pushenv itself starts: for three
    // instances it is 2, so popenv jumps back twice and closes on its third run. outer is a
    // distance, from which CloseInnermost rebuilds the frame pointer.
    new (at) VMWithState{ctx->self, ctx->other, rest, 0, count > 1 ? count - 1 : 0, VM_StackDistance(ctx, ctx->frame)};
    ctx->frame = at;
    ++ctx->withDepth;
    // No instance (noone, none found, an unknown code): the block's popenv ends it at once.
    if (count == 0)
        return VM_Jump(word, at, ctx);
    ctx->self = first;
    ctx->other = other;
    return at;
}

uint8_t* VM_OpPopEnv(uint32_t word, uint8_t* sp, const uint8_t*, VMContext* ctx)
{
    // The state must be the only thing between the block and its popenv.
    if (ctx->withDepth <= 0 || sp != ctx->frame) {
        VM_RuntimeError(ctx, "Malformed code... %s: popenv at %u finds no with block on top of the stack",
                        ctx->unit->name, ctx->pc - 4);
        return sp;
    }
    auto* state = reinterpret_cast<VMWithState*>(sp);
    const bool breaks = ((word >> 16) & 0xFF) == VM_POPENV_BREAK_TYPES;
    // Between passes self changes and other stays. The state remains on the stack for the next
    // popenv, so sp is handed on as it came.
    if (!breaks && state->next < state->count) {
        ctx->self = state->list[state->next++];
        return VM_Jump(word, sp, ctx);
    }
    // Must precede CloseInnermost, which destroys the state holding these.
    ctx->self = state->savedSelf;
    ctx->other = state->savedOther;
    return CloseInnermost(ctx);
}

int32_t WithIterator_Begin(WithIterator* it, CGameInstance** self, CGameInstance** other, int32_t target)
{
    *it = WithIterator{*self, *other, nullptr, 0, 0};
    // The iterator is filled before any return, so WithIterator_End can follow every outcome: 0
    // for nothing to visit or a requested stop, -1 for a target that names no instances, otherwise
    // the number of instances.
    if (Code_StopRequested())
        return 0;
    if (target == VM_INSTANCE_SELF || target == VM_INSTANCE_NOT_SPECIFIED) {
        *other = *self;
        return 1;
    }
    if (target == VM_INSTANCE_OTHER) {
        *self = it->savedOther;
        *other = it->savedSelf;
        return 1;
    }
    if (!IsInstanceTarget(target))
        return -1;
    CGameInstance* first = nullptr;
    const int32_t count = VM_CollectWithTargets(target, WORLD_LISTS_WITH, &first, &it->list);
    if (count == 0)
        return 0;
    it->count = count - 1;
    *self = first;
    *other = it->savedSelf;
    return count;
}

bool WithIterator_Next(WithIterator* it, CGameInstance** self)
{
    // The list is null when there is a single instance, so the loop ends after its first pass. A
    // stop request ends it even with instances left.
    if (it->list == nullptr || it->cursor >= it->count || Code_StopRequested())
        return false;
    *self = it->list[it->cursor++];
    return true;
}

void WithIterator_End(WithIterator* it, CGameInstance** self, CGameInstance** other)
{
    // Clearing list and count makes a later WithIterator_Next answer false and keeps a second call
    // from freeing the same block again.
    MEM_FREE(it->list);
    it->list = nullptr;
    it->count = 0;
    *self = it->savedSelf;
    *other = it->savedOther;
}
