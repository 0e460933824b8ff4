// The fixed-function pipeline as programs of ours: transform, per-vertex lighting, texture stage 0
// (modulate or select), alpha test, linear fog, flat or Gouraud shading. Its switches and values
// live in one uniform block, sent before a draw when they changed; the fragment switches also pick
// the program variant drawn with.
#include "Graphics_API/GL/Graphics_StateGL.h"

#include "Base/Base_Console.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

// Matches GLFixedState byte for byte, as that struct is uploaded whole. Only four-component
// vectors and matrices are used, so std140 adds no padding; a change here needs the same change in
// the struct. The switches hold texture, modulate, flat shading and pre-transformed positions;
// switches2 holds alpha test, its function, lighting and the alpha reference. The fog vector holds
// start, end, mode and the range flag.
constexpr const char* kBlock = R"(
layout(std140, binding = 0) uniform FixedState {
    mat4 worldView;
    mat4 projection;
    vec4 viewport;
    vec4 fogColour;
    vec4 ambient;
    vec4 fog;
    ivec4 switches;
    ivec4 switches2;
    vec4 lightDiffuse[8];
    vec4 lightPosition[8];
    vec4 lightDirection[8];
    vec4 lightAttenuation[8];
};
)";

// The w of lightPosition tells the kinds apart: 0 is off, 2 is directional, anything else has a
// position and stops at its range. With attenuation factors 1, 0.1 and 0, a light 10 units away
// gives 1 / (1 + 1) = 0.5 of its colour. Pre-transformed x runs from viewport.x to -1 up to the
// right edge at 1: in a viewport 640 wide at 0, pixel 320 becomes 0. Vertex fog measures depth in
// view space; otherwise a perspective projection, told by its z-to-w term, supplies w and other
// projections supply z.
constexpr const char* kVertex = R"(
layout(location = 0) in vec4 inPosition;
layout(location = 1) in vec3 inNormal;
layout(location = 2) in vec4 inColour;
layout(location = 3) in vec2 inUV;
out vec4 colour;
flat out vec4 flatColour;
out vec2 uv;
out float fogDepth;

#if LIGHTING
vec3 Light(vec3 eye, vec3 normal)
{
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 8; ++i) {
        float kind = lightPosition[i].w;
        if (kind == 0.0)
            continue;
        vec3 toLight;
        float attenuation = 1.0;
        if (kind == 2.0) {
            float len = length(lightDirection[i].xyz);
            if (len == 0.0)
                continue;
            toLight = lightDirection[i].xyz / len;
        } else {
            vec3 d = lightPosition[i].xyz - eye;
            float distance = length(d);
            if (distance > lightAttenuation[i].x)
                continue;
            toLight = distance > 0.0 ? d / distance : vec3(0.0);
            float a = lightAttenuation[i].y + lightAttenuation[i].z * distance +
                      lightAttenuation[i].w * distance * distance;
            attenuation = a > 0.0 ? 1.0 / a : 1.0;
        }
        sum += lightDiffuse[i].rgb * max(dot(normal, toLight), 0.0) * attenuation;
    }
    return sum;
}
#endif

void main()
{
    vec4 c = inColour;
    fogDepth = 0.0;
#if PRETRANSFORMED
    // Positions already in pixels of the viewport.
    vec2 ndc = vec2((inPosition.x - viewport.x) / viewport.z * 2.0 - 1.0,
                    1.0 - (inPosition.y - viewport.y) / viewport.w * 2.0);
    gl_Position = vec4(ndc, inPosition.z, 1.0);
#if FOG
    fogDepth = inPosition.z;
#endif
#else
    vec4 eye = worldView * vec4(inPosition.xyz, 1.0);
    gl_Position = projection * eye;
#if LIGHTING
    vec3 n = mat3(worldView) * inNormal;
    float len = length(n);
    n = len > 0.0 ? n / len : n;
    c.rgb = clamp(ambient.rgb + Light(eye.xyz, n) * inColour.rgb, 0.0, 1.0);
#endif
#if FOG
    if (fog.z == 2.0)
        fogDepth = fog.w != 0.0 ? length(eye.xyz) : eye.z;
    else if (projection[2][3] != 0.0)
        fogDepth = gl_Position.w;
    else
        fogDepth = gl_Position.z;
#endif
#endif
    colour = c;
    flatColour = c;
    uv = inUV;
}
)";

// Each switch of the fragment stage is a preprocessor choice, so the program drawn with holds
// only the work its state needs (no texture fetch, alpha test or fog it does not use).
constexpr const char* kFragment = R"(
in vec4 colour;
flat in vec4 flatColour;
in vec2 uv;
in float fogDepth;
layout(binding = 0) uniform sampler2D baseTexture;
out vec4 result;

#if ALPHA_TEST
bool Compare(int function, float value, float reference)
{
    switch (function) {
    case 1: return false;
    case 2: return value < reference;
    case 3: return value == reference;
    case 4: return value <= reference;
    case 5: return value > reference;
    case 6: return value != reference;
    case 7: return value >= reference;
    default: return true;
    }
}
#endif

void main()
{
#if FLAT
    vec4 diffuse = flatColour;
#else
    vec4 diffuse = colour;
#endif
    vec4 c = diffuse;
#if TEXTURED
#if MODULATE
    c = texture(baseTexture, uv) * diffuse;
#else
    c = texture(baseTexture, uv);
#endif
#endif
#if ALPHA_TEST
    if (!Compare(switches2.y, floor(c.a * 255.0 + 0.5), float(switches2.w)))
        discard;
#endif
#if FOG
    float span = fog.y - fog.x;
    float f = span != 0.0 ? clamp((fog.y - fogDepth) / span, 0.0, 1.0) : (fogDepth < fog.y ? 1.0 : 0.0);
    c.rgb = mix(fogColour.rgb, c.rgb, f);
#endif
    result = c;
}
)";

// Whether a shader compiled or a program linked; the driver's log goes to the console otherwise.
bool Built(GLuint object, GLenum status, PFNGLGETSHADERIVPROC getStatus, PFNGLGETSHADERINFOLOGPROC getLog,
           const char* what)
{
    // Shaders and programs have query functions of the same signature, so the caller passes the
    // matching pair and one routine serves both.
    GLint ok = 0;
    getStatus(object, status, &ok);
    if (ok)
        return true;
    // Zero-filled so that it prints as an empty string if the driver writes nothing; a longer log
    // is cut to fit.
    char log[1024] = {};
    getLog(object, sizeof log, nullptr, log);
    DebugConsole.Output("Fixed-function %s failed: %s\n", what, log);
    return false;
}

GLuint Compile(GLenum kind, const char* defines, const char* body)
{
    // The order matters: GLSL wants the version line first, and the defines must come before the
    // body whose #if lines test them. The count passed to glShaderSource has to match this array.
    const char* parts[] = {"#version 450 core\n", defines, kBlock, body};
    GLuint shader = glCreateShader(kind);
    glShaderSource(shader, 4, parts, nullptr);
    glCompileShader(shader);
    if (!Built(shader, GL_COMPILE_STATUS, glGetShaderiv, glGetShaderInfoLog, "shader")) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

void SetWorldView(GLDeviceState& s)
{
    // World comes first because Direct3D matrices multiply row vectors. Their rows, copied
    // unchanged, are read by GLSL as columns, so the shader's matrix-times-vector gives the same
    // result without a transpose.
    const Matrix4 worldView = Matrix4::Multiply(s.world, s.view);
    std::memcpy(s.fixed.worldView, worldView.m, sizeof s.fixed.worldView);
}

// Lights are given in world space and lit in view space, as Direct3D does.
void UpdateLights(GLDeviceState& s)
{
    // All eight lights are rewritten, switched on or not, so the block holds no stale entry.
    for (int i = 0; i < 8; ++i) {
        const GLLight& light = s.lights[i];
        float* position = s.fixed.lightPosition[i];
        float* direction = s.fixed.lightDirection[i];
        const float p[4] = {light.position[0], light.position[1], light.position[2], 1.0f};
        // Direct3D's direction points from the light; the program wants the way towards it.
        const float d[4] = {-light.direction[0], -light.direction[1], -light.direction[2], 0.0f};
        const float* view = s.view.m;
        for (int c = 0; c < 3; ++c) {
            // The position takes the view's translation and the direction does not. Under a view
            // that only moves by (0, 0, 5), a light at the origin lands at (0, 0, 5) while its
            // direction stays the same.
            position[c] = p[0] * view[c] + p[1] * view[4 + c] + p[2] * view[8 + c] + view[12 + c];
            direction[c] = d[0] * view[c] + d[1] * view[4 + c] + d[2] * view[8 + c];
        }
        // Encodes the kind for the shader: 0 when switched off, 2 for type 3 (directional), 1 for
        // the other types, which are all lit as point lights.
        position[3] = s.lightOn[i] == 0 ? 0.0f : (light.type == 3 ? 2.0f : 1.0f);
        for (int c = 0; c < 4; ++c)
            s.fixed.lightDiffuse[i][c] = light.diffuse[c];
        // Range and the constant, linear and quadratic factors share one vector, in the order the
        // shader's Light reads them.
        s.fixed.lightAttenuation[i][0] = light.range;
        s.fixed.lightAttenuation[i][1] = light.attenuation[0];
        s.fixed.lightAttenuation[i][2] = light.attenuation[1];
        s.fixed.lightAttenuation[i][3] = light.attenuation[2];
    }
    s.lightsDirty = false;
    s.fixedDirty = true;
}

// The switches of the current state as a variant number (bits: texture, modulate, flat shading,
// alpha test, fog, lighting, pre-transformed positions). An alpha test that passes everything needs
// no test; the vertex stage holds only the transform its positions need, the light loop only with
// lighting and the fog depth only with fog, as a software driver runs all of it for every vertex.
uint32_t VariantKey(const GLFixedState& f)
{
    // The bits must stay in step with the constants below and the shifts in LinkVariant. Textured,
    // modulated and fogged gives 1 + 2 + 16 = 19; seven bits make the largest key 127.
    const int32_t function = f.switches2[1];
    // Only functions 1 to 7 can reject a pixel. The function and reference themselves stay in the
    // uniform block, so changing them among these needs no new program.
    const bool alphaTest = f.switches2[0] != 0 && function >= 1 && function <= 7;
    const bool textured = f.switches[0] != 0;
    // Modulate counts only together with a texture; otherwise two keys would stand for the same
    // program.
    return (textured ? 1u : 0u) | (textured && f.switches[1] != 0 ? 2u : 0u) | (f.switches[2] != 0 ? 4u : 0u) |
           (alphaTest ? 8u : 0u) | (f.fog[2] != 0.0f ? 16u : 0u) | (f.switches2[2] != 0 ? 32u : 0u) |
           (f.switches[3] != 0 ? 64u : 0u);
}

// Bits of VariantKey that the vertex stage depends on.
constexpr uint32_t kFogBit = 16;
constexpr uint32_t kLightingBit = 32;
constexpr uint32_t kPreTransformedBit = 64;

GLuint VertexShader(GLDeviceState& s, uint32_t key)
{
    const uint32_t lighting = (key & kLightingBit) != 0 ? 1u : 0u;
    const uint32_t fog = (key & kFogBit) != 0 ? 1u : 0u;
    const uint32_t preTransformed = (key & kPreTransformedBit) != 0 ? 1u : 0u;
    // Three bits select one of eight shaders, shared by all fragment variants with the same vertex
    // needs. Key 80 (64 + 16) has fog and pre-transformed positions and gives index 2 + 4 = 6. The
    // reference lets a new shader go straight into its slot; a failed one leaves 0 there and is
    // tried again at the next request.
    GLuint& shader = s.vertexShaders[lighting | fog << 1 | preTransformed << 2];
    if (shader == 0) {
        char defines[96];
        std::snprintf(defines, sizeof defines, "#define LIGHTING %u\n#define FOG %u\n#define PRETRANSFORMED %u\n",
                      lighting, fog, preTransformed);
        shader = Compile(GL_VERTEX_SHADER, defines, kVertex);
    }
    return shader;
}

// Returns 0 when either shader or the link fails, leaving nothing behind but the cached vertex
// shader.
GLuint LinkVariant(GLDeviceState& s, uint32_t key)
{
    const GLuint vertex = VertexShader(s, key);
    if (vertex == 0)
        return 0;
    char defines[160];
    // Unpacks the key's low five bits into the defines that the fragment source tests. Fog is
    // defined from the same bit in both stages, so fogDepth is computed whenever it is read.
    std::snprintf(defines, sizeof defines,
                  "#define TEXTURED %u\n#define MODULATE %u\n#define FLAT %u\n"
                  "#define ALPHA_TEST %u\n#define FOG %u\n",
                  key & 1u, (key >> 1) & 1u, (key >> 2) & 1u, (key >> 3) & 1u, (key >> 4) & 1u);
    GLuint fragment = Compile(GL_FRAGMENT_SHADER, defines, kFragment);
    if (fragment == 0)
        return 0;
    GLuint program = glCreateProgram();
    glAttachShader(program, vertex);
    glAttachShader(program, fragment);
    glLinkProgram(program);
    // A linked program keeps its executable after its shaders are detached. Detaching lets the
    // fragment shader really be deleted, while the vertex shader stays cached for other variants.
    glDetachShader(program, vertex);
    glDetachShader(program, fragment);
    glDeleteShader(fragment);
    if (!Built(program, GL_LINK_STATUS, glGetProgramiv, glGetProgramInfoLog, "program")) {
        glDeleteProgram(program);
        return 0;
    }
    return program;
}

// OpenGL ignores a delete of 0, so slots never built need no check. Zeroing them makes
// VertexShader compile afresh if the device is set up again.
void DeleteVertexShaders(GLDeviceState& s)
{
    for (GLuint& shader : s.vertexShaders) {
        glDeleteShader(shader);
        shader = 0;
    }
}

// Uses the variant for the current switches, building it on first use. A variant that fails to
// build leaves the previous program in use.
void UseVariant(GLDeviceState& s)
{
    const uint32_t key = VariantKey(s.fixed);
    // A reference into the cache, so a program linked below is stored for the next time this key
    // comes up.
    GLuint& program = s.programs[key];
    if (program == 0)
        program = LinkVariant(s, key);
    // Skips the call when the variant is already current, as it is when only values such as a
    // matrix or colour changed.
    if (program != 0 && program != s.program) {
        s.program = program;
        glUseProgram(program);
    }
}

}  // namespace

// Builds one variant up front, so a driver that cannot compile the pipeline is found out here and
// not at the first draw; the other variants are linked when a state first needs them.
bool GLDevice_CreateProgram()
{
    GLDeviceState& s = GLDevice_State();
    const GLFixedState defaults{};
    s.program = LinkVariant(s, VariantKey(defaults));
    if (s.program == 0) {
        DeleteVertexShaders(s);
        return false;
    }
    // Entered in the cache too, so UseVariant finds it and GLDevice_DestroyProgram deletes it with
    // the rest.
    s.programs[VariantKey(defaults)] = s.program;
    glUseProgram(s.program);
    glCreateBuffers(1, &s.uniformBuffer);
    // Storage made this way is immutable in size, and the dynamic flag is what permits the later
    // glNamedBufferSubData calls.
    glNamedBufferStorage(s.uniformBuffer, sizeof(GLFixedState), nullptr, GL_DYNAMIC_STORAGE_BIT);
    // Binding point 0 is the one named in the shaders' uniform block.
    glBindBufferBase(GL_UNIFORM_BUFFER, 0, s.uniformBuffer);
    glCreateVertexArrays(1, &s.vertexArray);
    glBindVertexArray(s.vertexArray);

    const Matrix4 identity = Matrix4::Identity();
    s.world = identity;
    s.view = identity;
    SetWorldView(s);
    std::memcpy(s.fixed.projection, identity.m, sizeof s.fixed.projection);
    s.fixed.switches[1] = 1;
    // Both flags are set so that the first upload sends the lights and the whole block.
    s.fixedDirty = true;
    s.lightsDirty = true;
    return true;
}

// Every name is zeroed once deleted, so a repeated call deletes nothing twice and a later creation
// starts with empty caches.
void GLDevice_DestroyProgram()
{
    GLDeviceState& s = GLDevice_State();
    GLDevice_ForgetShaderPrograms();
    glDeleteVertexArrays(1, &s.vertexArray);
    glDeleteBuffers(1, &s.uniformBuffer);
    glDeleteBuffers(1, &s.quadIndices);
    s.quadIndices = 0;
    s.quadIndexCapacity = 0;
    for (GLuint& program : s.programs) {
        glDeleteProgram(program);
        program = 0;
    }
    DeleteVertexShaders(s);
    s.vertexArray = 0;
    s.uniformBuffer = 0;
    s.program = 0;
}

// To be called before a draw. The setters only write memory and raise flags, so any number of
// changes between two draws costs one upload.
void GLDevice_UploadFixedState()
{
    GLDeviceState& s = GLDevice_State();
    // Has to come before the check below, because updating the lights changes the block and raises
    // fixedDirty itself.
    if (s.lightsDirty)
        UpdateLights(s);
    if (s.fixedDirty) {
        UseVariant(s);
        glNamedBufferSubData(s.uniformBuffer, 0, sizeof(GLFixedState), &s.fixed);
        s.fixedDirty = false;
    }
    // A game's shader, while one is in use, draws instead of the variant.
    GLDevice_ApplyShaderProgram();
}

void GLDevice_SetTransform(int32_t which, const float matrix[16])
{
    GLDeviceState& s = GLDevice_State();
    if (s.context == nullptr || matrix == nullptr)
        return;
    // Direct3D's transform numbers: 2 is view, 3 projection, 256 the first world matrix. Others
    // are ignored and mark nothing dirty.
    switch (which) {
    case 2:
        std::memcpy(s.view.m, matrix, sizeof s.view.m);
        // Lights are stored in view space, so a new view moves them all; a new world matrix does
        // not.
        s.lightsDirty = true;
        break;
    case 3:
        std::memcpy(s.fixed.projection, matrix, sizeof s.fixed.projection);
        break;
    case 256:
        std::memcpy(s.world.m, matrix, sizeof s.world.m);
        break;
    default:
        return;
    }
    SetWorldView(s);
    s.fixedDirty = true;
}

// Copies the light's values without switching it on or off. An index outside 0 to 7 is ignored.
void GLDevice_SetLight(int32_t index, const GLLight& light)
{
    GLDeviceState& s = GLDevice_State();
    if (index < 0 || index >= 8)
        return;
    s.lights[index] = light;
    s.lightsDirty = true;
}

void GLDevice_EnableLight(int32_t index, bool on)
{
    GLDeviceState& s = GLDevice_State();
    if (index < 0 || index >= 8)
        return;
    s.lightOn[index] = on ? 1 : 0;
    s.lightsDirty = true;
}

// The result says whether the light is on, not whether it was read: a light that is off is still
// copied out. A bad index also returns false but leaves the output untouched.
bool GLDevice_GetLight(int32_t index, GLLight& light)
{
    const GLDeviceState& s = GLDevice_State();
    if (index < 0 || index >= 8)
        return false;
    light = s.lights[index];
    return s.lightOn[index] != 0;
}

// Takes effect only while a texture is in use, since VariantKey ignores this switch otherwise.
void GLDevice_SetTextureModulate(bool modulate)
{
    GLDeviceState& s = GLDevice_State();
    s.fixed.switches[1] = modulate ? 1 : 0;
    s.fixedDirty = true;
}
