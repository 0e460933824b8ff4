// Vertex outputs declared, in the vertex stage's SPIR-V, for the fragment inputs the vertex stage
// does not write (see Graphics_ShaderTranslate.h).
#include "Graphics_API/Graphics_ShaderTranslate.h"

#include "Graphics_API/Graphics_SpirvEditor.h"
#include "Support/Support_ShownText.h"

namespace {

// Types nest no deeper than this (an array of arrays of matrices of vectors of floats is 5).
constexpr int kMostTypeDepth = 16;

// The type `id` of module `from` declared in `to`: scalars, vectors, matrices and arrays of them;
// 0 for another type (a structure, a pointer, an image).
uint32_t CopiedType(const CSpirvModule& from, uint32_t id, CSpirvEditor& to, int depth = 0)
{
    const SpirvInstruction* type = from.TypeDeclaration(id);
    if (type == nullptr || depth > kMostTypeDepth)
        return 0;
    const auto operand = [&from, type](uint32_t i) { return from.Operand(*type, i); };
    switch (type->opcode) {
    case kSpvOpTypeBool:
        return to.Type(kSpvOpTypeBool, {});
    case kSpvOpTypeInt:
        return to.Type(kSpvOpTypeInt, {operand(1), operand(2)});
    case kSpvOpTypeFloat:
        return to.Type(kSpvOpTypeFloat, {operand(1)});
    case kSpvOpTypeVector:
    case kSpvOpTypeMatrix: {
        const uint32_t part = CopiedType(from, operand(1), to, depth + 1);
        return part != 0 ? to.Type(type->opcode, {part, operand(2)}) : 0;
    }
    case kSpvOpTypeArray: {
        const uint32_t element = CopiedType(from, operand(1), to, depth + 1);
        uint32_t lengthType = 0, length = 0;
        if (element == 0 || !from.ConstantValue(operand(2), lengthType, length))
            return 0;
        const uint32_t copiedLengthType = CopiedType(from, lengthType, to, depth + 1);
        return copiedLengthType != 0 ? to.Type(kSpvOpTypeArray, {element, to.Constant(copiedLengthType, length)}) : 0;
    }
    default:
        return 0;
    }
}

// How the fragment stage's input is interpolated, given to the output that feeds it.
constexpr uint32_t kInterpolations[] = {kSpvDecorationFlat, kSpvDecorationNoPerspective, kSpvDecorationCentroid,
                                        kSpvDecorationSample};

}  // namespace

bool Graphics_SpirvDeclareUnwrittenOutputs(std::vector<uint32_t>& vertex, const std::vector<uint32_t>& fragment,
                                           const std::vector<std::string>& semantics, std::string& errors)
{
    const std::string failed = "vertex: the outputs the fragment stage reads could not be declared ";
    const CSpirvModule reader(fragment);
    CSpirvEditor editor(vertex);
    if (!reader.Valid() || !editor.Module().Valid()) {
        errors = failed + "(unreadable SPIR-V)";
        return false;
    }
    if (!editor.Ok()) {
        errors = failed + "(the stage's SPIR-V has no entry point to set them in)";
        return false;
    }
    const std::vector<SpirvInstruction> inputs = reader.Variables(kSpvStorageInput);
    for (const std::string& semantic : semantics) {
        for (const SpirvInstruction& input : inputs) {
            const uint32_t id = reader.Operand(input, 1);
            if (reader.Semantic(id) != semantic)
                continue;
            const uint32_t type = CopiedType(reader, reader.Pointee(reader.Operand(input, 0)), editor);
            if (type == 0) {
                errors = "vertex: the fragment stage reads " + Support_ShownText(semantic) +
                         ", which this stage does not write, as a type no output can take";
                return false;
            }
            const uint32_t output = editor.DeclareOutput(type, "cx_Unwritten_" + semantic, semantic);
            for (uint32_t interpolation : kInterpolations)
                if (reader.Decorated(id, interpolation))
                    editor.Decorate(output, interpolation);
            if (!editor.StoreAtStart(output, editor.Zero(type))) {
                errors = failed + "(the stage's SPIR-V has no entry point to set them in)";
                return false;
            }
            break;
        }
    }
    return true;
}
