// Render target 0 set as the fragment stage starts, in its SPIR-V (see Graphics_ShaderTranslate.h).
#include "Graphics_API/Graphics_ShaderTranslate.h"

#include "Graphics_API/Graphics_SpirvEditor.h"

namespace {

// The output the stage's render target 0 is: the first whose semantic (or, without one, name) has
// the index 0, as the GLSL step places it. Its variable and type; 0 and 0 when none is.
std::pair<uint32_t, uint32_t> FindTargetZero(const CSpirvModule& module)
{
    for (const SpirvInstruction& output : module.Variables(kSpvStorageOutput)) {
        const uint32_t id = module.Operand(output, 1);
        if (Graphics_SemanticIndex(module.Semantic(id)) == 0)
            return {id, module.Pointee(module.Operand(output, 0))};
    }
    return {0, 0};
}

}  // namespace

bool Graphics_SpirvSetTargetZero(std::vector<uint32_t>& words, std::string& errors)
{
    CSpirvEditor editor(words);
    if (editor.Ok()) {
        auto [variable, type] = FindTargetZero(editor.Module());
        if (variable == 0 || type == 0) {
            // A stage with no output there gets one, a float4 of semantic COLOR0.
            type = editor.Type(kSpvOpTypeVector, {editor.Type(kSpvOpTypeFloat, {32}), 4});
            variable = editor.DeclareOutput(type, "cx_Target0", "COLOR0");
        }
        if (editor.StoreAtStart(variable, editor.Zero(type)))
            return true;
    }
    errors = "fragment: render target 0 could not be set (the stage's SPIR-V has no entry point to set it in)";
    return false;
}
