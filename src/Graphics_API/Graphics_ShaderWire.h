// The messages between the runner and its shader translator process (Graphics_ShaderChild.h).
//
// A request is a header of five words, the magic kShaderRequestMagic and the byte counts of the
// vertex and the fragment text and of their files' names, followed by the texts and the names (which
// the child's messages give). The child answers with frames, each a header of three words
// (kShaderFrameMagic, the frame's kind, its payload's byte count) and the payload: any number of
// stage frames (one word: the stage it starts translating, so a crash can be laid to it) and then
// one translation frame, which carries the failure as one message (Graphics_ShaderMessage.h).
// Words are 32-bit little-endian.
//
// The parent reads every frame as untrusted: lengths are bounded before anything is allocated,
// counts are checked against the bytes that remain and every table value against the block it
// describes; what does not read whole is a damaged answer, never more.
#pragma once

#include "Graphics_API/Graphics_ShaderTranslate.h"

#include <cstddef>
#include <cstdint>
#include <string>

constexpr uint32_t kShaderRequestMagic = 0x51534358;  // "XCSQ"
constexpr uint32_t kShaderFrameMagic = 0x52534358;    // "XCSR"
constexpr size_t kShaderHeaderBytes = 12;
constexpr size_t kShaderRequestHeaderBytes = 20;
// The most bytes of one text, of one file's name and of one frame's payload.
constexpr uint32_t kShaderMostTextBytes = 64u << 20;
constexpr uint32_t kShaderMostNameBytes = 4096;
constexpr uint32_t kShaderMostFrameBytes = 64u << 20;

enum ShaderFrameKind : uint32_t { kShaderFrameStage = 1, kShaderFrameTranslation = 2 };

struct ShaderFrameHeader {
    uint32_t kind = 0;
    uint32_t bytes = 0;
};

// The byte counts a request's header gives, by stage.
struct ShaderRequestSizes {
    uint32_t text[2] = {};
    uint32_t name[2] = {};
};

// The request for a pair of texts (null reads as empty) and their files; names longer than
// kShaderMostNameBytes are cut there.
std::string ShaderWire_Request(const char* vertex, const char* fragment, const ShaderFiles& files);
// The byte counts of a request's header; false when it is not one or a count is too large.
bool ShaderWire_ReadRequestHeader(const uint8_t (&header)[kShaderRequestHeaderBytes], ShaderRequestSizes* sizes);

// A whole frame: its header and payload.
std::string ShaderWire_StageFrame(int32_t stage);
std::string ShaderWire_TranslationFrame(const ShaderTranslation& translation);
// A frame's header; false when it is not one or its payload is too large.
bool ShaderWire_ReadFrameHeader(const uint8_t (&header)[kShaderHeaderBytes], ShaderFrameHeader* frame);
// The payloads; false, with `why`, when the payload does not read whole and sound.
bool ShaderWire_ReadStage(const uint8_t* payload, size_t size, int32_t* stage);
bool ShaderWire_ReadTranslation(const uint8_t* payload, size_t size, ShaderTranslation* translation, std::string* why);
