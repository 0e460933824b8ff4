// Programs of the games' shaders: linked from the translated GLSL texts, each stage's globals in a
// uniform buffer of 16-byte registers sent before a draw when they changed. A program keeps its
// texts, so a device closed and opened again links it anew on its next use.
#include "Graphics_API/GL/Graphics_StateGL.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

struct GLShaderProgram {
    std::string texts[2];
    GLuint name = 0;
    GLuint blocks[2] = {};
    std::vector<uint8_t> registers[2];
    bool dirty[2] = {true, true};
};

namespace {

// Every live program, so closing the device can drop their names.
std::vector<GLShaderProgram*>& LivePrograms()
{
    static std::vector<GLShaderProgram*> programs;
    return programs;
}

GLShaderProgram*& ProgramInUse()
{
    static GLShaderProgram* program = nullptr;
    return program;
}

bool Succeeded(GLuint object, bool isProgram, const char* what, std::string& errors)
{
    GLint ok = 0;
    (isProgram ? glGetProgramiv : glGetShaderiv)(object, isProgram ? GL_LINK_STATUS : GL_COMPILE_STATUS, &ok);
    if (ok)
        return true;
    char log[2048] = {};
    (isProgram ? glGetProgramInfoLog : glGetShaderInfoLog)(object, sizeof log - 1, nullptr, log);
    // The driver ends its log with a line break; what follows the reason goes on its line.
    size_t length = std::strlen(log);
    while (length > 0 && std::isspace(static_cast<unsigned char>(log[length - 1])))
        --length;
    errors += what;
    errors.append(log, length);
    return false;
}

GLuint CompileStage(GLenum kind, const std::string& text, std::string& errors)
{
    const GLuint shader = glCreateShader(kind);
    const char* source = text.c_str();
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    if (!Succeeded(shader, false, kind == GL_VERTEX_SHADER ? "vertex: " : "fragment: ", errors)) {
        glDeleteShader(shader);
        return 0;
    }
    return shader;
}

// Links the program's texts and makes its register buffers; false with the driver's log.
bool Link(GLShaderProgram& program, std::string& errors)
{
    const GLuint vertex = CompileStage(GL_VERTEX_SHADER, program.texts[0], errors);
    const GLuint fragment = vertex != 0 ? CompileStage(GL_FRAGMENT_SHADER, program.texts[1], errors) : 0;
    if (fragment == 0) {
        glDeleteShader(vertex);
        return false;
    }
    const GLuint name = glCreateProgram();
    glAttachShader(name, vertex);
    glAttachShader(name, fragment);
    glLinkProgram(name);
    glDetachShader(name, vertex);
    glDetachShader(name, fragment);
    glDeleteShader(vertex);
    glDeleteShader(fragment);
    if (!Succeeded(name, true, "link: ", errors)) {
        glDeleteProgram(name);
        return false;
    }
    program.name = name;
    for (int stage = 0; stage < 2; ++stage) {
        if (program.registers[stage].empty())
            continue;
        glCreateBuffers(1, &program.blocks[stage]);
        glNamedBufferStorage(program.blocks[stage], static_cast<GLsizeiptr>(program.registers[stage].size()), nullptr,
                             GL_DYNAMIC_STORAGE_BIT);
        program.dirty[stage] = true;
    }
    return true;
}

void DropNames(GLShaderProgram& program)
{
    if (program.name != 0)
        glDeleteProgram(program.name);
    glDeleteBuffers(2, program.blocks);
    program.name = 0;
    program.blocks[0] = program.blocks[1] = 0;
}

}  // namespace

GLShaderProgram* GLDevice_CreateShaderProgram(const char* vertex, const char* fragment, const int64_t blockBytes[2],
                                              std::string& errors)
{
    if (!GLDevice_IsOpen()) {
        errors = "no device";
        return nullptr;
    }
    // The register copy and the driver's block are as large as the globals: a stage whose globals
    // the device cannot hold is refused before either is made.
    const int64_t limit = GLDevice_State().maxUniformBlockBytes;
    for (int stage = 0; stage < 2; ++stage) {
        if (blockBytes[stage] > limit) {
            errors = std::string(stage == 0 ? "vertex" : "fragment") + ": the globals take " +
                     std::to_string(blockBytes[stage]) + " bytes, more than the " + std::to_string(limit) +
                     " bytes of the device's uniform block";
            return nullptr;
        }
    }
    auto* program = new GLShaderProgram;
    program->texts[0] = vertex != nullptr ? vertex : "";
    program->texts[1] = fragment != nullptr ? fragment : "";
    for (int stage = 0; stage < 2; ++stage)
        program->registers[stage].assign((static_cast<size_t>(std::max<int64_t>(blockBytes[stage], 0)) + 15) / 16 * 16, 0);
    if (!Link(*program, errors)) {
        delete program;
        return nullptr;
    }
    LivePrograms().push_back(program);
    return program;
}

void GLDevice_FreeShaderProgram(GLShaderProgram* program)
{
    if (program == nullptr)
        return;
    if (ProgramInUse() == program)
        GLDevice_UseShaderProgram(nullptr);
    if (GLDevice_IsOpen())
        DropNames(*program);
    std::vector<GLShaderProgram*>& live = LivePrograms();
    live.erase(std::remove(live.begin(), live.end(), program), live.end());
    delete program;
}

void GLDevice_UseShaderProgram(GLShaderProgram* program)
{
    GLDeviceState& s = GLDevice_State();
    if (ProgramInUse() == program)
        return;
    ProgramInUse() = program;
    // The fixed-function variant is chosen and bound again at the next draw, and a layout of the
    // game's own formats described again: its unfed colour reads otherwise under a shader.
    s.program = 0;
    s.fixedDirty = true;
    if ((s.layoutFvf & kGLCustomLayoutBit) != 0)
        s.layoutFvf = 0xFFFFFFFF;
}

GLShaderProgram* GLDevice_ShaderProgramInUse()
{
    return ProgramInUse();
}

void GLDevice_WriteShaderRegisters(GLShaderProgram* program, int32_t stage, size_t offset, const void* data,
                                   size_t bytes)
{
    if (program == nullptr || stage < 0 || stage > 1 || data == nullptr)
        return;
    std::vector<uint8_t>& registers = program->registers[stage];
    if (offset >= registers.size())
        return;
    bytes = std::min(bytes, registers.size() - offset);
    if (std::memcmp(registers.data() + offset, data, bytes) == 0)
        return;
    std::memcpy(registers.data() + offset, data, bytes);
    program->dirty[stage] = true;
}

bool GLDevice_ReadShaderRegisters(const GLShaderProgram* program, int32_t stage, size_t offset, void* out,
                                  size_t bytes)
{
    if (program == nullptr || stage < 0 || stage > 1 || out == nullptr)
        return false;
    const std::vector<uint8_t>& registers = program->registers[stage];
    if (offset > registers.size() || bytes > registers.size() - offset)
        return false;
    std::memcpy(out, registers.data() + offset, bytes);
    return true;
}

void GLDevice_ApplyShaderProgram()
{
    GLDeviceState& s = GLDevice_State();
    GLShaderProgram* program = ProgramInUse();
    if (program == nullptr || s.context == nullptr)
        return;
    if (program->name == 0) {
        std::string errors;
        if (!Link(*program, errors))
            return;
    }
    if (s.program != program->name) {
        s.program = program->name;
        glUseProgram(program->name);
    }
    for (int stage = 0; stage < 2; ++stage) {
        if (program->blocks[stage] == 0)
            continue;
        if (program->dirty[stage]) {
            glNamedBufferSubData(program->blocks[stage], 0, static_cast<GLsizeiptr>(program->registers[stage].size()),
                                 program->registers[stage].data());
            program->dirty[stage] = false;
        }
        glBindBufferBase(GL_UNIFORM_BUFFER, static_cast<GLuint>(stage + 1), program->blocks[stage]);
    }
}

void GLDevice_ForgetShaderPrograms()
{
    for (GLShaderProgram* program : LivePrograms())
        DropNames(*program);
}
