// A font for text drawn through the platform's font layer: face name, height and style, with the
// font handle (Base_FontFace.h) remade after every change.
#pragma once

#include "Base/Base_FontFace.h"

#include <cstdint>

// Style bits.
constexpr uint32_t kFontStyleBold = 1;
constexpr uint32_t kFontStyleItalic = 2;
constexpr uint32_t kFontStyleUnderline = 4;
constexpr uint32_t kFontStyleStrikeOut = 8;

class IZKFont {
public:
    virtual ~IZKFont() = default;
    virtual uint32_t GetAttribute() const = 0;
    virtual void SetAttribute(uint32_t attribute) = 0;
    // A new copy of the face name (MEM_FREE it), or nullptr when there is none.
    virtual char* GetName() const = 0;
    // A null name clears it (the handle then uses the default face).
    virtual void SetName(const char* name) = 0;
    virtual int GetHeight() const = 0;
    // As GDI takes it: below 0 the character height in pixels, above 0 the cell height, 0 default.
    virtual void SetHeight(int height) = 0;
    virtual void SetStyle(uint32_t style) = 0;
    virtual uint32_t GetStyle() const = 0;
    // Copies attribute, name, height and style; the font keeps a handle of its own.
    virtual void Assign(const IZKFont* other) = 0;
    // The font handle; nullptr only when no font file could be opened.
    virtual CFontFace* GetHandle() const = 0;
};

class TFont : public IZKFont {
public:
    explicit TFont(const char* name = nullptr, int height = 0, uint32_t style = 0);
    ~TFont() override;
    // Copies make handles of their own.
    TFont(const TFont& other);
    TFont& operator=(const TFont& other);

    uint32_t GetAttribute() const override { return m_attribute; }
    void SetAttribute(uint32_t attribute) override;
    char* GetName() const override;
    void SetName(const char* name) override;
    int GetHeight() const override { return m_height; }
    void SetHeight(int height) override;
    void SetStyle(uint32_t style) override;
    uint32_t GetStyle() const override { return m_style; }
    void Assign(const IZKFont* other) override;
    CFontFace* GetHandle() const override { return m_handle.get(); }

    // Replaces the handle by a new one for the current name, height and style.
    void CreateHandle();

private:
    uint32_t m_attribute = 0;
    char* m_name = nullptr;
    int m_height = 0;
    uint32_t m_style = 0;
    FontFacePtr m_handle;
};
