/*
 * Keeps a font's settings and its handle in step: a setter stores its value and then calls
 * CreateHandle. A pointer from GetHandle is therefore good only until the next change. The font
 * owns its copy of the name, and copied fonts share neither name nor handle.
 */
#include "Base/Base_Font.h"

#include "Platform/MemoryManager.h"

TFont::TFont(const char* name, int height, uint32_t style) : m_name(MEM_STRDUP(name)), m_height(height), m_style(style)
{
    CreateHandle();
}

TFont::TFont(const TFont& other)
    : m_attribute(other.m_attribute), m_name(MEM_STRDUP(other.m_name)), m_height(other.m_height), m_style(other.m_style)
{
    CreateHandle();
}

TFont& TFont::operator=(const TFont& other)
{
    Assign(&other);
    return *this;
}

TFont::~TFont()
{
    MEM_FREE(m_name);
}

void TFont::CreateHandle()
{
    m_handle.reset();  // the old handle goes first, as GDI would have it
    const FontFaceRequest request{m_height,
                                  (m_style & kFontStyleBold) != 0,
                                  (m_style & kFontStyleItalic) != 0,
                                  (m_style & kFontStyleUnderline) != 0,
                                  (m_style & kFontStyleStrikeOut) != 0,
                                  m_name};
    // When no face can be made the handle stays null; the previous one is already gone.
    m_handle.reset(FontFace_Create(request));
}

void TFont::SetAttribute(uint32_t attribute)
{
    m_attribute = attribute;
    CreateHandle();
}

char* TFont::GetName() const
{
    return MEM_STRDUP(m_name);
}

void TFont::SetName(const char* name)
{
    // This compares pointers, not text, so an equal name at another address still remakes the
    // handle.
    if (name == m_name)
        return;
    char* copy = MEM_STRDUP(name);  // before freeing: name may point into the old one
    MEM_FREE(m_name);
    m_name = copy;
    CreateHandle();
}

void TFont::SetHeight(int height)
{
    m_height = height;
    CreateHandle();
}

void TFont::SetStyle(uint32_t style)
{
    m_style = style;
    CreateHandle();
}

void TFont::Assign(const IZKFont* other)
{
    // Assigning to itself must stop here, or the name would be freed before GetName copies it.
    if (!other || other == this)
        return;
    m_attribute = other->GetAttribute();
    MEM_FREE(m_name);
    // GetName returns a fresh copy, which this font takes over without duplicating it again.
    m_name = other->GetName();
    m_height = other->GetHeight();
    m_style = other->GetStyle();
    CreateHandle();
}
