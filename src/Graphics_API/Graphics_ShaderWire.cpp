// The shader translator's messages: written by one side, read as untrusted by the other.
#include "Graphics_API/Graphics_ShaderWire.h"

#include "Support/Support_HelperProcess.h"

#include <cstring>
#include <string_view>

namespace {

// Texture units a sampler may name.
constexpr int64_t kMostSamplerUnit = 64;

// The header's three words make kShaderHeaderBytes, 12, and ShaderWire_ReadFrameHeader takes them
// from offsets 0, 4 and 8. A stage frame, with a payload of one word, is thus 16 bytes.
std::string Frame(ShaderFrameKind kind, const std::string& payload)
{
    std::string out;
    Support_HelperPutWord(out, kShaderFrameMagic);
    Support_HelperPutWord(out, kind);
    Support_HelperPutWord(out, static_cast<uint32_t>(payload.size()));
    return out + payload;
}

// Reads a payload front to back; the first read past its end fails every later one.
class CPayloadReader {
public:
    // A null pointer counts as an empty payload whatever the size says, so the first read fails
    // before it touches memory.
    CPayloadReader(const uint8_t* bytes, size_t size) : m_at(bytes), m_left(bytes != nullptr ? size : 0) {}

    bool Word(uint32_t* word)
    {
        if (m_left < 4)
            return Fail();
        *word = Support_HelperWordAt(m_at);
        Skip(4);
        return true;
    }
    bool Long(int64_t* value)
    {
        // The low word comes first, as PutStage writes it.
        uint32_t low = 0, high = 0;
        if (!Word(&low) || !Word(&high))
            return false;
        *value = static_cast<int64_t>(static_cast<uint64_t>(high) << 32 | low);
        return true;
    }
    bool Int(int32_t* value)
    {
        uint32_t word = 0;
        if (!Word(&word))
            return false;
        *value = static_cast<int32_t>(word);
        return true;
    }
    bool Text(std::string* text)
    {
        uint32_t size = 0;
        // The size is held against the bytes left before the string is assigned, so a false size
        // can neither read past the payload nor allocate more than it holds.
        if (!Word(&size) || size > m_left)
            return Fail();
        text->assign(reinterpret_cast<const char*>(m_at), size);
        Skip(size);
        return true;
    }
    // A count of records of at least `leastBytes` each, which the bytes left must be able to hold.
    bool Count(uint32_t* count, size_t leastBytes)
    {
        // Dividing the bytes left avoids a product that could overflow. With 100 bytes left and
        // records of at least 20, a count of 5 passes and 6 fails, so the caller's resize stays in
        // proportion to the payload.
        return Word(count) && (*count <= m_left / leastBytes || Fail());
    }
    // Both tests are needed: Fail also sets m_left to 0, so an empty remainder alone would take a
    // failed read for a complete one.
    bool Done() const { return !m_failed && m_left == 0; }

private:
    bool Fail()
    {
        m_failed = true;
        // With nothing left, the size test in Word turns down every later read, so callers can
        // chain reads and look at the outcome once.
        m_left = 0;
        return false;
    }
    void Skip(size_t n)
    {
        m_at += n;
        m_left -= n;
    }

    const uint8_t* m_at;
    size_t m_left;
    bool m_failed = false;
};

// The order of the fields is the format: ReadStage must take them in the same order, and a field
// added here needs its read there and a new least record size in its Count.
void PutStage(std::string& out, const ShaderStageGlsl& stage)
{
    Support_HelperPutText(out, stage.glsl);
    // The 64-bit size goes as two words, low then high. kShaderBytesUnbounded goes as 0xFFFFFFFF
    // and 0x7FFFFFFF and comes back whole.
    Support_HelperPutWord(out, static_cast<uint32_t>(static_cast<uint64_t>(stage.blockBytes) & 0xFFFFFFFFu));
    Support_HelperPutWord(out, static_cast<uint32_t>(static_cast<uint64_t>(stage.blockBytes) >> 32));
    Support_HelperPutWord(out, static_cast<uint32_t>(stage.uniforms.size()));
    for (const ShaderUniformInfo& u : stage.uniforms) {
        Support_HelperPutText(out, u.name);
        for (int32_t value : {u.firstRegister, u.registerCount, u.byteOffset, u.byteSize})
            Support_HelperPutWord(out, static_cast<uint32_t>(value));
    }
    Support_HelperPutWord(out, static_cast<uint32_t>(stage.samplers.size()));
    for (const ShaderSamplerInfo& s : stage.samplers) {
        Support_HelperPutText(out, s.name);
        Support_HelperPutWord(out, static_cast<uint32_t>(s.unit));
    }
}

// A global's bytes and registers lie in its stage's block, so a write to it stays in the block.
bool UniformFits(const ShaderUniformInfo& u, int64_t blockBytes)
{
    // Widened to 64 bits first, since the values come straight from the payload and sums or
    // products by 16 near INT32_MAX would overflow in 32 bits.
    const int64_t first = u.firstRegister, count = u.registerCount, offset = u.byteOffset, size = u.byteSize;
    // The + 1 admits a last register that the block fills only in part. In a block of 28 bytes, a
    // float at offset 24 has register 1 and count 1: 24 >= 16, 2 <= 28 / 16 + 1, 28 <= 32 and 28
    // <= 28, so it fits. At offset 28 it would end at 32, past the block.
    return first >= 0 && count >= 0 && offset >= first * 16 && size >= 0 && first + count <= blockBytes / 16 + 1 &&
           offset + size <= (first + count) * 16 && offset + size <= blockBytes;
}

bool ReadStage(CPayloadReader& reader, ShaderStageGlsl& stage, std::string& why)
{
    // False with `why` left empty means the payload ran out, which ShaderWire_ReadTranslation
    // reports as cut short. The least uniform record is 20 bytes: the size word of an empty name
    // and four integers.
    uint32_t uniforms = 0, samplers = 0;
    if (!reader.Text(&stage.glsl) || !reader.Long(&stage.blockBytes) || !reader.Count(&uniforms, 20))
        return false;
    if (stage.blockBytes < 0) {
        why = "a negative block size";
        return false;
    }
    stage.uniforms.resize(uniforms);
    for (ShaderUniformInfo& u : stage.uniforms) {
        if (!reader.Text(&u.name) || !reader.Int(&u.firstRegister) || !reader.Int(&u.registerCount) ||
            !reader.Int(&u.byteOffset) || !reader.Int(&u.byteSize))
            return false;
        if (!UniformFits(u, stage.blockBytes)) {
            why = "global '" + u.name + "' lies outside its block";
            return false;
        }
    }
    // The least sampler record is 8 bytes: the size word of an empty name and the unit.
    if (!reader.Count(&samplers, 8))
        return false;
    stage.samplers.resize(samplers);
    for (ShaderSamplerInfo& s : stage.samplers) {
        if (!reader.Text(&s.name) || !reader.Int(&s.unit))
            return false;
        if (s.unit < 0 || s.unit >= kMostSamplerUnit) {
            why = "sampler '" + s.name + "' names no texture unit";
            return false;
        }
    }
    return true;
}

}  // namespace

std::string ShaderWire_Request(const char* vertex, const char* fragment, const ShaderFiles& files)
{
    // Null becomes an empty text here, because a string_view may not be built from a null pointer.
    const std::string_view texts[2] = {vertex != nullptr ? vertex : "", fragment != nullptr ? fragment : ""};
    std::string_view names[2];
    std::string out;
    Support_HelperPutWord(out, kShaderRequestMagic);
    for (const std::string_view& text : texts)
        Support_HelperPutWord(out, static_cast<uint32_t>(text.size()));
    for (int32_t stage = 0; stage < 2; ++stage) {
        // Cut before its size is written, so that the header's count and the bytes appended below
        // agree: a name of 5000 bytes is announced and sent as 4096.
        names[stage] = std::string_view(files.stage[stage]).substr(0, kShaderMostNameBytes);
        Support_HelperPutWord(out, static_cast<uint32_t>(names[stage].size()));
    }
    for (const std::string_view& part : {texts[0], texts[1], names[0], names[1]})
        out.append(part);
    return out;
}

bool ShaderWire_ReadRequestHeader(const uint8_t (&header)[kShaderRequestHeaderBytes], ShaderRequestSizes* sizes)
{
    // The magic is at offset 0, the text sizes at 4 and 8, the name sizes at 12 and 16. The sizes
    // are filled in even when the answer is false, so they may be used only after true.
    bool sound = Support_HelperWordAt(header) == kShaderRequestMagic;
    for (int32_t stage = 0; stage < 2; ++stage) {
        sizes->text[stage] = Support_HelperWordAt(header + 4 + 4 * stage);
        sizes->name[stage] = Support_HelperWordAt(header + 12 + 4 * stage);
        sound = sound && sizes->text[stage] <= kShaderMostTextBytes && sizes->name[stage] <= kShaderMostNameBytes;
    }
    return sound;
}

std::string ShaderWire_StageFrame(int32_t stage)
{
    std::string payload;
    Support_HelperPutWord(payload, static_cast<uint32_t>(stage));
    return Frame(kShaderFrameStage, payload);
}

// ShaderWire_ReadTranslation reads these fields in this same order. The message's stage is not
// sent, since the reader takes it from errorStage.
std::string ShaderWire_TranslationFrame(const ShaderTranslation& translation)
{
    std::string payload;
    Support_HelperPutWord(payload, translation.ok ? 1 : 0);
    Support_HelperPutWord(payload, static_cast<uint32_t>(translation.errorStage));
    Support_HelperPutText(payload, translation.errors);
    Support_HelperPutText(payload, translation.warnings);
    Support_HelperPutText(payload, translation.message.file);
    Support_HelperPutWord(payload, static_cast<uint32_t>(translation.message.line));
    Support_HelperPutWord(payload, static_cast<uint32_t>(translation.message.column));
    Support_HelperPutText(payload, translation.message.text);
    for (const ShaderStageGlsl& stage : translation.stages)
        PutStage(payload, stage);
    return Frame(kShaderFrameTranslation, payload);
}

bool ShaderWire_ReadFrameHeader(const uint8_t (&header)[kShaderHeaderBytes], ShaderFrameHeader* frame)
{
    // Only the magic and the size decide the answer; the kind is handed on for the caller to tell
    // apart.
    frame->kind = Support_HelperWordAt(header + 4);
    frame->bytes = Support_HelperWordAt(header + 8);
    return Support_HelperWordAt(header) == kShaderFrameMagic && frame->bytes <= kShaderMostFrameBytes;
}

bool ShaderWire_ReadStage(const uint8_t* payload, size_t size, int32_t* stage)
{
    CPayloadReader reader(payload, size);
    // Done refuses a payload longer than its one word. The stage may have been written even when
    // the answer is false.
    return reader.Int(stage) && reader.Done() && (*stage == kShaderVertex || *stage == kShaderFragment);
}

bool ShaderWire_ReadTranslation(const uint8_t* payload, size_t size, ShaderTranslation* translation, std::string* why)
{
    // Read into a local, so that a damaged payload leaves the caller's translation as it was.
    ShaderTranslation read;
    CPayloadReader reader(payload, size);
    uint32_t ok = 0;
    std::string fault;
    ShaderMessage& message = read.message;
    bool whole = reader.Word(&ok) && reader.Int(&read.errorStage) && reader.Text(&read.errors) &&
                 reader.Text(&read.warnings) && reader.Text(&message.file) && reader.Int(&message.line) &&
                 reader.Int(&message.column) && reader.Text(&message.text);
    // After the first failure the later stage is not read, so `fault` keeps the first reason.
    for (ShaderStageGlsl& stage : read.stages)
        whole = whole && ReadStage(reader, stage, fault);
    // These tests run only on a payload that read whole, so they cannot replace a reason given by
    // ReadStage.
    if (whole && !reader.Done())
        fault = "bytes left over";
    else if (whole && ok > 1)
        fault = "no outcome";
    else if (whole && read.errorStage != kShaderVertex && read.errorStage != kShaderFragment)
        fault = "no such stage";
    else if (whole && (message.line < 0 || message.column < 0))
        fault = "a message at a negative line or column";
    if (!whole || !fault.empty()) {
        *why = fault.empty() ? "cut short" : fault;
        return false;
    }
    // `contained` is not in the payload and keeps its default, false.
    read.ok = ok == 1;
    message.stage = read.errorStage;
    *translation = std::move(read);
    return true;
}
