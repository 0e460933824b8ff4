// A fixture that runs the loader's passes over images made by ImageBuilder and keeps what they
// printed; it puts the loader's globals back afterwards.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "Code/Code_Function.h"
#include "Base/Base_CommandLineOptions.h"
#include "Room/Room_Main.h"
#include "Runner/ImageBuilder.h"
#include "Runner/Runner_GameInfo.h"
#include "Runner/Runner_Load.h"
#include "Runner/Runner_LoadCode.h"

class LoaderTest : public ::testing::Test {
protected:
    void TearDown() override
    {
        Runner_ClearDebugInfo();
        // Rooms loaded from the image name its code: none may outlive it.
        Room_FreeAll();
        Runner_ClearImage();
        Runner_SetTextureCreator(nullptr);
        Code_Function_Free();
        g_GameInfo = GameInfo{};
        g_Options.restrictedExternals = m_restricted;
    }

    // The header pass and then the main pass over a heap copy of the first `size` bytes. True
    // when both accepted the image; the printed lines are in m_output.
    bool Load(const std::vector<uint8_t>& bytes, size_t size = SIZE_MAX)
    {
        m_image = std::make_unique<HeapImage>(bytes, size);
        testing::internal::CaptureStdout();
        const bool header = Runner_ReadHeader(m_image->Data(), m_image->Size());
        if (m_beforeMainPass)
            m_beforeMainPass();
        const bool main = Runner_ProcessChunks(m_image->Data(), m_image->Size());
        m_output = testing::internal::GetCapturedStdout();
        EXPECT_FALSE(main && !header) << "the main pass accepted an image the header pass refused";
        return header && main;
    }

    bool Printed(const std::string& text) const { return m_output.find(text) != std::string::npos; }

    std::unique_ptr<HeapImage> m_image;
    std::string m_output;
    void (*m_beforeMainPass)() = nullptr;
    uint8_t m_restricted = g_Options.restrictedExternals;
};

// GEN8 (version 13), OPTN and STRG: the smallest image the loader accepts as a game.
inline std::vector<uint8_t> SmallImage(const GeneralDesc& general = {})
{
    ImageBuilder b;
    WriteGeneral(b, general);
    b.Chunk("OPTN", std::vector<uint8_t>(16, 0));
    b.Strings();
    return b.Finish();
}

inline std::vector<uint8_t> WithWord(std::vector<uint8_t> bytes, size_t at, uint32_t value)
{
    std::memcpy(&bytes[at], &value, 4);
    return bytes;
}

// Offset of the payload of the first chunk with that id.
inline size_t PayloadOf(const std::vector<uint8_t>& bytes, const char* id)
{
    for (size_t at = 8; at + 8 <= bytes.size();) {
        uint32_t size;
        std::memcpy(&size, &bytes[at + 4], 4);
        if (std::memcmp(&bytes[at], id, 4) == 0)
            return at + 8;
        at += 8 + size;
    }
    return 0;
}

// Payload size of the first chunk with that id, -1 when the file has none.
inline int64_t ChunkSizeOf(const std::vector<uint8_t>& bytes, const char* id)
{
    const size_t payload = PayloadOf(bytes, id);
    if (payload == 0)
        return -1;
    uint32_t size;
    std::memcpy(&size, &bytes[payload - 4], 4);
    return size;
}

// The bytes of a file; empty when it cannot be read.
inline std::vector<uint8_t> ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::vector<uint8_t> Words(std::initializer_list<uint32_t> words)
{
    std::vector<uint8_t> bytes(words.size() * 4);
    size_t at = 0;
    for (uint32_t w : words) {
        std::memcpy(&bytes[at], &w, 4);
        at += 4;
    }
    return bytes;
}
