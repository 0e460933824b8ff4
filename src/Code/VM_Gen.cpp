// The generator's entry points: its state, a program, an expression, and handing the code to
// the unit.
#include "Code/VM_Gen.h"

#include "Code/Code_Main.h"
#include "Code/Code_Tree.h"
#include "Code/VM_GenEmit.h"
#include "Code/VM_GenStrings.h"
#include "Variable/Variable_Main.h"
#include "VM/VM_CodeUnits.h"

namespace {

constexpr int32_t kInitialCapacity = 16;

// The unit takes a written buffer, or nothing when none was written.
VMBuffer* Take(std::unique_ptr<VMWriteBuffer>& buffer)
{
    // On both paths the generator's buffer pointer ends up null; a written buffer passes to the
    // caller, who then owns it.
    if (!buffer || buffer->Written() == 0) {
        buffer.reset();
        return nullptr;
    }
    buffer->Finish();
    return buffer.release();
}

}  // namespace

VMGen::VMGen(const CCode* codeUnit, IVMGenStrings* stringSink)
    : unit(codeUnit), strings(stringSink), lines(std::make_unique<VMWriteBuffer>(kInitialCapacity))
{
    // The string sink needs the buffer by its derived type, which the code member no longer shows.
    // Moving the unique_ptr leaves the buffer at its address, so the sink's pointer stays good.
    auto buffer = std::make_unique<VMGenCodeBuffer>(kInitialCapacity);
    if (strings == nullptr) {
        m_ownStrings = std::make_unique<CVMGenRuntimeStrings>(buffer.get());
        strings = m_ownStrings.get();
    }
    code = std::move(buffer);
}

VMGen::~VMGen() = default;

bool VMGen_Program(VMGen* gen, const CodeNode& root)
{
    // A root without statements is no failure: the result stays true and VMGen_Finish then finds
    // nothing to take.
    if (root.kind != NODE_BLOCK || root.ChildCount() < 1)
        return !gen->failed;
    for (const CodeNode& statement : root.children)
        VMGen_EmitStatement(gen, statement);
    return !gen->failed;
}

bool VMGen_Expression(VMGen* gen, const CodeNode& root)
{
    VMGen_EmitExpression(gen, root);
    VMGen_Convert(gen, VM_TYPE_VAR);
    return !gen->failed;
}

void VMGen_DeclareGlobals(const CodeNode& root)
{
    if (root.kind == NODE_GLOBALVAR) {
        for (const CodeNode& name : root.children)
            Variable_AddGlobal(name.id);
        return;
    }
    for (const CodeNode& child : root.children)
        VMGen_DeclareGlobals(child);
}

void VMGen_Finish(VMGen* gen, CCode* unit)
{
    // The old buffers go before the failure test, so a failed generation leaves the unit with null
    // pointers instead of stale code.
    delete unit->bytecode;
    delete unit->lineInfo;
    unit->bytecode = nullptr;
    unit->lineInfo = nullptr;
    if (gen->failed)
        return;
    unit->bytecode = Take(gen->code);
    // Line info is taken only along with bytecode. Taking empties the generator, so a second call
    // would leave the unit without code.
    unit->lineInfo = unit->bytecode != nullptr ? Take(gen->lines) : nullptr;
    VM_RegisterCodeUnit(unit->bytecode);
}
