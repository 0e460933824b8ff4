// The device half of the games' shaders (see Graphics_ShaderDevice.h).
#include "Graphics_API/Graphics_ShaderDevice.h"

#include "Base/Base_Console.h"
#include "Code/Code_Error.h"
#include "Graphics_API/GL/Graphics_DeviceGL.h"
#include "Graphics_API/Graphics_Device.h"
#include "Graphics_API/Graphics_ShaderChild.h"
#include "Script/Script_Host.h"
#include "Support/Support_ShownText.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Shader_SetPending only notes the shader wanted; Shader_SetBuiltinUniforms later makes it current
// and binds it. All uniform writes go to `current`, never to `pending`. The pointers do not own
// their shaders, so one about to be destroyed has to be dropped from here first.
struct ShaderState {
    CShader* pending = nullptr;
    CShader* current = nullptr;
    bool dirty = false;
    const CShader* reporting = nullptr;  // the shader whose error is being shown
};

ShaderState& State()
{
    static ShaderState state;
    return state;
}

// The order must match the kShader... indices of CShader::builtins: CompileShader looks up name i
// and stores what it finds at builtins[i].
constexpr const char* kBuiltinNames[kShaderBuiltinCount] = {"cx_Matrices",      "cx_Lights_Direction",
                                                            "cx_Lights_PosRange", "cx_Lights_Colour",
                                                            "cx_AmbientColour", "cx_LightingEnabled"};

// The vertex stage is added before the fragment stage, so a name declared in both has two entries,
// and a lookup by name finds the vertex one.
void AddEntries(ShaderProgram& program, const ShaderStageGlsl& stage, uint8_t vertexSide)
{
    for (const ShaderUniformInfo& u : stage.uniforms)
        program.uniforms.push_back(
            {u.name, vertexSide, u.firstRegister, u.registerCount, u.byteOffset, u.byteSize});
}

// Name lookup over a list of named things: "_" and the name first, then the name.
template <typename List>
int32_t FindName(const List& list, const char* name)
{
    if (name == nullptr)
        return -1;
    const std::string underscored = std::string("_") + name;
    // The null second round stands for the plain name. The underscored form is sought through the
    // whole list first, so "_tint" wins over a "tint" that comes earlier.
    for (const std::string* wanted : {&underscored, static_cast<const std::string*>(nullptr)}) {
        for (size_t i = 0; i < list.size(); ++i)
            if (wanted != nullptr ? list[i].name == *wanted : list[i].name == name)
                return static_cast<int32_t>(i);
    }
    return -1;
}

// A uniform index is a position in the current shader's own list, so one obtained from another
// shader may name a different uniform here or none.
const ShaderUniformEntry* CurrentEntry(int32_t index)
{
    const CShader* shader = State().current;
    if (shader == nullptr || shader->program == nullptr || index < 0 ||
        index >= static_cast<int32_t>(shader->program->uniforms.size()))
        return nullptr;
    return &shader->program->uniforms[static_cast<size_t>(index)];
}

// Writes `registers` registers of four words into the entry's bytes: register r's words go to the
// entry's bytes in that register, so a global sharing a register keeps its neighbour intact.
bool WriteRegisters(int32_t index, int32_t registers, const uint32_t* words)
{
    // For a uniform at byte 32 (register 2) of 44 bytes in 3 registers, the writes are 16 bytes at
    // 32, 16 at 48 and the last 12 at 64. One at byte 36 of 8 bytes gets a single write of 8 bytes
    // at 36, taken from the first word given, not the second.
    const ShaderUniformEntry* entry = CurrentEntry(index);
    if (entry == nullptr || words == nullptr || registers <= 0)
        return false;
    const int32_t stage = entry->vertexSide != 0 ? 0 : 1;
    const int64_t end = int64_t{entry->byteOffset} + entry->byteSize;
    // Surplus registers are dropped without failing the call, so an array longer than the uniform
    // still returns true.
    registers = std::min(registers, entry->registerCount);
    for (int32_t r = 0; r < registers; ++r) {
        const int64_t start = r == 0 ? entry->byteOffset : (int64_t{entry->firstRegister} + r) * 16;
        const int64_t bytes = std::min(16 - start % 16, end - start);
        if (bytes <= 0)
            break;
        GLDevice_WriteShaderRegisters(State().current->program->device, stage, static_cast<size_t>(start),
                                      words + static_cast<size_t>(r) * 4, static_cast<size_t>(bytes));
    }
    return true;
}

uint32_t FloatBits(float value)
{
    uint32_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

// Truncation toward zero of a script number, kept in range.
int32_t Truncated(double value)
{
    // Only NaN differs from itself. It has to go before the clamp, which would let it through to a
    // cast with no defined result. Otherwise 3.9 gives 3, -3.9 gives -3 and 1e12 gives 2147483647.
    if (!(value == value))
        return 0;
    return static_cast<int32_t>(std::clamp(std::trunc(value), -2147483648.0, 2147483647.0));
}

// One register from the first n values, the others 0.
template <typename Convert>
bool SetOne(int32_t index, int32_t n, const double values[4], Convert convert)
{
    uint32_t words[4] = {};
    // At least one value is always taken, even for n of 0 or less. With n = 2 a four-component
    // uniform becomes (x, y, 0, 0); a smaller one takes only the bytes it has.
    n = std::clamp(n, 1, 4);
    for (int32_t i = 0; i < n; ++i)
        words[i] = convert(values[i]);
    return WriteRegisters(index, 1, words);
}

// A built-in the shader does not declare has index -1 and is skipped, so callers can offer every
// value to every shader.
void WriteFloats(int32_t builtin, int32_t registers, const float* values)
{
    const CShader* shader = State().current;
    if (shader != nullptr && shader->builtins[builtin] >= 0)
        Graphics::SetUniformFArray(shader->builtins[builtin], registers, values);
}

void PushMatrices()
{
    const CShader* shader = State().current;
    if (shader == nullptr || shader->builtins[kShaderMatrices] < 0)
        return;
    // The five stored matrices are laid end to end, 16 floats each, as one array uniform.
    // SetUniformMatrix trims the count, so a shader whose array has room for fewer gets the first
    // ones.
    float matrices[5 * 16];
    for (int32_t i = 0; i < 5; ++i)
        std::memcpy(matrices + i * 16, Graphics::GetStoredMatrix(i), 16 * sizeof(float));
    Graphics::SetUniformMatrix(shader->builtins[kShaderMatrices], 5, matrices);
}

void PushLights()
{
    const CShader* shader = State().current;
    if (shader == nullptr)
        return;
    float directions[8][4] = {}, positions[8][4] = {}, colours[8][4] = {};
    for (int32_t i = 0; i < 8; ++i) {
        GLLight light;
        // A light that is off keeps its slot and has its colour multiplied by 0, so a shader can
        // add up all eight without testing which are on.
        const float enabled = GLDevice_GetLight(i, light) ? 1.0f : 0.0f;
        for (int32_t c = 0; c < 3; ++c) {
            directions[i][c] = light.direction[c];
            positions[i][c] = light.position[c];
        }
        // The fourth component of the position carries the light's range.
        positions[i][3] = light.range;
        for (int32_t c = 0; c < 4; ++c)
            colours[i][c] = light.diffuse[c] * enabled;
    }
    WriteFloats(kShaderLightsDirection, 8, &directions[0][0]);
    WriteFloats(kShaderLightsPosRange, 8, &positions[0][0]);
    WriteFloats(kShaderLightsColour, 8, &colours[0][0]);
    // The ambient render state is an ARGB word.
    const uint32_t ambient = Graphics::GetDeviceRenderState(139);
    // Reordered to red, green, blue, alpha from 0 to 1: 0xFF804020 becomes about (0.502, 0.251,
    // 0.125, 1).
    const float ambientColour[4] = {static_cast<float>((ambient >> 16) & 0xFF) / 255.0f,
                                    static_cast<float>((ambient >> 8) & 0xFF) / 255.0f,
                                    static_cast<float>(ambient & 0xFF) / 255.0f,
                                    static_cast<float>(ambient >> 24) / 255.0f};
    WriteFloats(kShaderAmbientColour, 1, ambientColour);
    if (shader->builtins[kShaderLightingEnabled] >= 0)
        Graphics::SetUniformB(shader->builtins[kShaderLightingEnabled], 1, Graphics::GetDeviceRenderState(137) != 0,
                              0, 0, 0);
}

// The driver's messages, which name places in the translated text, get the file of the stage's text
// after them where the debug-information file names it.
std::string PlacedErrors(const std::string& errors, const CShader& shader, int32_t stage)
{
    const std::string& file = shader.textFiles[stage == kShaderVertex ? 0 : 1];
    return errors.empty() || file.empty() ? errors : errors + " (" + Support_ShownText(file) + ")";
}

// Shows a shader's error as a fatal error of its stage.
void RaiseShaderError(const CShader* shader)
{
    // While the error is shown, the current event is of the shader type and `reporting` lets
    // Shader_ErrorShaderName and Shader_ErrorIsFragment answer. The event is put back afterwards,
    // so the code that was running goes on under its own.
    CurrentEventState saved = g_CurrentEvent;
    g_CurrentEvent.type = EVENT_TYPE_SHADER;
    State().reporting = shader;
    Error_ShowAction(shader->errorText.c_str(), true);
    State().reporting = nullptr;
    g_CurrentEvent = saved;
}

}  // namespace

// The program owns its device object, so replacing or destroying a CShader's program frees the
// device's side too.
ShaderProgram::~ShaderProgram()
{
    GLDevice_FreeShaderProgram(device);
}

namespace Graphics {

// Translates both texts, builds the device program from the result, then records the uniforms,
// samplers and built-in indices that the setters rely on. A missing or empty source returns false
// without touching the error fields; later failures fill errorText and errorStage, which SetShader
// shows when the shader is used.
bool CompileShader(CShader* shader, CShaderTranslator& translator)
{
    if (shader == nullptr)
        return false;
    const char* vertex = shader->VertexSource();
    const char* fragment = shader->FragmentSource();
    if (vertex == nullptr || *vertex == '\0' || fragment == nullptr || *fragment == '\0')
        return false;
    ShaderTranslation translation =
        translator.Translate(vertex, fragment, {{shader->textFiles[0], shader->textFiles[1]}});
    // The translator's message, written as packgame writes it.
    std::string errors = translation.ok ? std::string() : ShaderMessage_Text(translation.message);
    const std::string name = Support_ShownText(shader->name);
    // A failure of the translator itself is logged here, and the error branch below leaves it out
    // so that it is not printed twice.
    if (translation.contained)
        DebugConsole.Output("shader \"%s\": %s\n", name.c_str(), errors.c_str());
    else if (!translation.warnings.empty())
        DebugConsole.Output("Shader \"%s\": %s\n", name.c_str(), translation.warnings.c_str());
    int32_t stage = translation.errorStage;
    GLShaderProgram* device = nullptr;
    if (translation.ok) {
        const int64_t blockBytes[2] = {translation.stages[0].blockBytes, translation.stages[1].blockBytes};
        device = GLDevice_CreateShaderProgram(translation.stages[0].glsl.c_str(), translation.stages[1].glsl.c_str(),
                                              blockBytes, errors);
        // The device reports through `errors`, and its text tells the stage: a message beginning
        // with "vertex" is the vertex shader's, anything else is put down to the fragment shader.
        stage = errors.rfind("vertex", 0) == 0 ? kShaderVertex : kShaderFragment;
        errors = PlacedErrors(errors, *shader, stage);
    }
    if (device == nullptr) {
        if (errors.empty())
            errors = "the shader could not be compiled";
        if (!translation.contained)
            DebugConsole.Output(stage == kShaderVertex ? "Error in vertex shader \"%s\":\n\n %s\n"
                                                       : "Error in fragment shader \"%s\"\n\n %s\n",
                                name.c_str(), errors.c_str());
        shader->errorText = errors;
        shader->errorStage = stage;
        return false;
    }
    auto program = std::make_unique<ShaderProgram>();
    program->device = device;
    AddEntries(*program, translation.stages[kShaderVertex], 1);
    AddEntries(*program, translation.stages[kShaderFragment], 0);
    // Only the fragment stage's samplers are kept, so GetSamplerIndex does not find one declared
    // in the vertex text alone.
    program->samplers = translation.stages[kShaderFragment].samplers;
    shader->program = std::move(program);
    // Built-ins are matched by their exact name, without the underscore rule of FindName, and
    // their indices are kept so that no later push has to search.
    for (int32_t i = 0; i < kShaderBuiltinCount; ++i) {
        const auto& uniforms = shader->program->uniforms;
        const auto found = std::find_if(uniforms.begin(), uniforms.end(),
                                        [i](const ShaderUniformEntry& e) { return e.name == kBuiltinNames[i]; });
        shader->builtins[i] = found != uniforms.end() ? static_cast<int32_t>(found - uniforms.begin()) : -1;
    }
    // This reads shader->program, so it must come after the program has been moved in.
    shader->baseTextureRegister = GetSamplerIndex(shader, "cx_BaseTexture");
    return true;
}

int32_t GetUniformIndex(const CShader* shader, const char* name)
{
    if (shader == nullptr || shader->program == nullptr)
        return -1;
    return FindName(shader->program->uniforms, name);
}

int32_t GetSamplerIndex(const CShader* shader, const char* name)
{
    if (shader == nullptr || shader->program == nullptr)
        return -1;
    const int32_t found = FindName(shader->program->samplers, name);
    // The result is the texture unit the sampler is bound to, not its position in the list.
    return found >= 0 ? shader->program->samplers[static_cast<size_t>(found)].unit : -1;
}

void SetShader(CShader* shader)
{
    if (shader != nullptr && !shader->Compiled()) {
        // The old program is unbound before the error is shown, so a shader that failed never
        // leaves its predecessor active.
        GLDevice_UseShaderProgram(nullptr);
        RaiseShaderError(shader);
        return;
    }
    GLDevice_UseShaderProgram(shader != nullptr ? shader->program->device : nullptr);
}

bool SetUniformB(int32_t index, int32_t n, double x, double y, double z, double w)
{
    const double values[4] = {x, y, z, w};
    // The value is truncated before the test: 0.5 counts as false, 1 and -1 as true.
    return SetOne(index, n, values, [](double v) { return static_cast<uint32_t>(Truncated(v) != 0 ? 1 : 0); });
}

bool SetUniformI(int32_t index, int32_t n, double x, double y, double z, double w)
{
    const double values[4] = {x, y, z, w};
    // Negative numbers keep their two's complement bits: -1 is sent as 0xFFFFFFFF.
    return SetOne(index, n, values, [](double v) { return static_cast<uint32_t>(Truncated(v)); });
}

bool SetUniformF(int32_t index, int32_t n, double x, double y, double z, double w)
{
    const double values[4] = {x, y, z, w};
    return SetOne(index, n, values, [](double v) { return FloatBits(static_cast<float>(v)); });
}

bool SetUniformIArray(int32_t index, int32_t registers, const int32_t* values)
{
    static_assert(sizeof(int32_t) == sizeof(uint32_t));
    // The source advances four values a register even when the uniform uses fewer, so an array of
    // single ints has to be padded to four each.
    return WriteRegisters(index, registers, reinterpret_cast<const uint32_t*>(values));
}

bool SetUniformFArray(int32_t index, int32_t registers, const float* values)
{
    static_assert(sizeof(float) == sizeof(uint32_t));
    return WriteRegisters(index, registers, reinterpret_cast<const uint32_t*>(values));
}

bool SetUniformMatrix(int32_t index, int32_t count, const float* matrices)
{
    const ShaderUniformEntry* entry = CurrentEntry(index);
    if (entry == nullptr || count <= 0)
        return false;
    // A matrix takes four registers: 5 matrices offered to a uniform of 12 registers send 3, or 12
    // registers. A uniform of fewer than four registers comes to 0, and the call returns false.
    return SetUniformFArray(index, std::min(count, entry->registerCount / 4) * 4, matrices);
}

}  // namespace Graphics

void Shader_SetPending(CShader* shader)
{
    ShaderState& s = State();
    if (s.pending == shader)
        return;
    s.pending = shader;
    // Going back to the current shader before anything was applied clears the flag: with A
    // current, choosing B and then A leaves nothing to do.
    s.dirty = shader != s.current;
}

CShader* Shader_Pending()
{
    return State().pending;
}

CShader* Shader_Current()
{
    return State().current;
}

bool Shader_IsDirty()
{
    return State().dirty;
}

void Shader_SetBuiltinUniforms()
{
    ShaderState& s = State();
    // Flushed first, while the old shader is still current. `current` must then change before the
    // pushes below, because they write to whatever it names.
    Graphics::Flush();
    s.dirty = false;
    s.current = s.pending;
    Graphics::SetShader(s.current);
    // The shader stays current even when it failed to compile, with the dirty flag already
    // cleared, so its error is not raised again through this flag until another choice sets it.
    if (s.current == nullptr || !s.current->Compiled()) {
        Graphics::BaseTextureStage = 0;
        return;
    }
    PushMatrices();
    // A shader without cx_BaseTexture has register -1, which becomes stage 0.
    Graphics::BaseTextureStage = std::max(s.current->baseTextureRegister, 0);
    PushLights();
}

void Shader_MatricesChanged()
{
    // Unlike Shader_LightsChanged, this does not flush, so vertices queued under the old matrices
    // must be drawn before the call.
    PushMatrices();
}

void Shader_LightsChanged()
{
    if (State().current == nullptr || !State().current->Compiled())
        return;
    // What is already queued has to be drawn with the old lights before the uniforms change.
    Graphics::Flush();
    PushLights();
}

void Shader_ForgetActive()
{
    ShaderState& s = State();
    // The queued batch is drawn while its shader is still bound. The reset then clears the pending
    // choice as well, so a shader selected but not yet applied is forgotten too.
    if (s.current != nullptr)
        Graphics::Flush();
    GLDevice_UseShaderProgram(nullptr);
    s = ShaderState{};
    Graphics::BaseTextureStage = 0;
}

const char* Shader_ErrorShaderName()
{
    // Null except while RaiseShaderError is showing a message.
    return State().reporting != nullptr ? State().reporting->name : nullptr;
}

bool Shader_ErrorIsFragment()
{
    return State().reporting != nullptr && State().reporting->errorStage == kShaderFragment;
}
