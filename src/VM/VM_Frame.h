// The records that script calls and with blocks keep on the value stack of the virtual machine,
// and the walk over them. Both sit at the floor of the running call (VMContext::frame) while
// they are open, so the code they enclose cannot take or overwrite them.
//
// A script call's frame lies where its arguments lay (the arguments move into the argument
// slots); the callee's items grow below it, and its return value takes the frame's last 16 bytes,
// the place of the call's first argument. A with state lies where its target lay.
#pragma once

#include <cstdint>

#include "Code/Code_Arguments.h"
#include "VM/VM_Exec.h"
#include "VM/VM_UnitView.h"

class CGameInstance;
class CVariableList;
struct VMBuffer;
struct VMFusedCode;
struct VMFusedOp;

// What a script call saved of its caller.
struct VMCallFrame {
    CodeArgumentSave arguments;  // the caller's 16 argument slots (moved here) and count
    CGameInstance* self;
    CGameInstance* other;
    const VMUnitView* unit;  // the caller's unit (its code and length among it)
    CVariableList* locals;
    uint32_t pc;          // the caller's pc after the call instruction
    uint32_t floor;       // the caller's floor, as a distance above the frame (a grown stack
                          // block keeps its contents' distances)
    int32_t withDepth;    // with blocks the caller had open
    bool profiled;        // a profiler section was entered for the call
    // The caller's table of dispatch kinds and the code generation it was taken at, when the
    // caller ran by the table (VM_CodeKinds.h), else nullptr: the return takes it back without a
    // look-up. (No field has an initialiser: the frame is made over the call's arguments.)
    uint32_t kindsGeneration;
    const uint8_t* kinds;
    // When a fused statement made the call, the caller's fused code and the first op of its
    // statement at `pc` (else nullptr): the return goes on there without looking it up.
    VMFusedCode* resumeCode;
    const VMFusedOp* resumeOp;
};

// An open with block. Its instances are visited in this order: one instance a: a; two a, b (in
// list order): a, then b; three or more a, b, ..., z: z first, then backwards to a. The compiled
// code's with iterator keeps the same order.
struct VMWithState {
    CGameInstance* savedSelf;
    CGameInstance* savedOther;
    CGameInstance** list;  // the instances after the first, in visiting order (owned), or nullptr
    int32_t next;          // index in `list` of the next instance
    int32_t count;         // entries of `list`
    uint32_t outer;        // the floor below the block, as a distance from the stack block's end
};

// The instances a with block over `target` visits besides self and other (-3 all, an object
// index or an instance id), in visiting order: the first becomes self, `*rest` receives the others
// as a block of the memory manager (nullptr when there are none). Answers their number.
int32_t VM_CollectWithTargets(int32_t target, uint32_t lists, CGameInstance** first, CGameInstance*** rest);

// Bytes the records take on the stack (whole 8-byte slots).
constexpr uint32_t VM_CALL_FRAME_SIZE = (sizeof(VMCallFrame) + 7) & ~7u;
constexpr uint32_t VM_WITH_STATE_SIZE = (sizeof(VMWithState) + 7) & ~7u;

// Ends the with blocks open in the running call, innermost first: frees their instance lists and
// lowers the floor to the call's frame. Self and other are left as they are.
void VM_CloseWithBlocks(VMContext* ctx);

// The call frames of a run, from the innermost (the frame of the running call) outwards.
class CVMFrameWalk {
public:
    explicit CVMFrameWalk(const VMContext* ctx)
        : m_ctx(ctx), m_floor(ctx->frame), m_withDepth(ctx->withDepth), m_left(ctx->callDepth)
    {
    }
    // The next frame, or nullptr after the outermost.
    const VMCallFrame* Next();

private:
    const VMContext* m_ctx;
    const uint8_t* m_floor;
    int32_t m_withDepth;
    int32_t m_left;
};

// Returns from the running script call with `result` (which the caller's stack takes over): the
// call's with blocks end, the caller's state comes back and the result replaces the call's
// arguments. Answers the caller's stack pointer.
uint8_t* VM_ReturnFromCall(VMContext* ctx, const ScriptValue& result);

// Continues at the branch word's target (the pc has moved past the word); a target outside the
// code is a run-time error.
uint8_t* VM_Jump(uint32_t word, uint8_t* sp, VMContext* ctx);
