// The debug overlay: its text, the panel with its buttons, the gestures that open the panel and
// the projection it draws with.
#include "Base/Base_EmbeddedImages.h"
#include "Base/Base_Numeric.h"
#include "Base/Base_CommandLineOptions.h"
#include "Graphics/Graphics_Texture.h"
#include "Graphics_API/Graphics_Device.h"
#include "IO/IO_Main.h"
#include "Room/Room_Main.h"
#include "Run/Run_Profiler.h"
#include "Run/Run_State.h"
#include "Graphics/Graphics_Interface.h"
#include "Support/Support_Vector.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int32_t kFontImage = 15;
// The advance is the width of a cell in the font image as well: Overlay_DrawString multiplies by
// it to find a glyph's column, and Overlay_MakeFontTexture lays its cells out at the same 6 x 8. A
// change here needs the image changed with it.
constexpr float kGlyphAdvance = 6.0f;
constexpr float kGlyphHeight = 8.0f;
constexpr float kLineHeight = kGlyphHeight + 2.0f;

// Cells of a 10 x 10 grid over the window: column, row and tolerance.
constexpr uint32_t Cell(uint32_t column, uint32_t row, uint32_t tolerance)
{
    // One byte for each value, unpacked again by Overlay_HitTest: Cell(9, 0, 1) is 0x010009. A
    // value above 255 would run into the next field.
    return column | row << 8 | tolerance << 16;
}
// Corners clockwise from the top left, then the top left, top right and bottom right again.
constexpr uint32_t kPanelGesture[7] = {Cell(0, 0, 1), Cell(9, 0, 1), Cell(9, 9, 1), Cell(0, 9, 1),
                                       Cell(0, 0, 1), Cell(9, 0, 1), Cell(9, 9, 1)};
// Corners anticlockwise from the top left, twice.
constexpr uint32_t kButtonGesture[8] = {Cell(0, 0, 1), Cell(0, 9, 1), Cell(9, 9, 1), Cell(9, 0, 1),
                                        Cell(0, 0, 1), Cell(0, 9, 1), Cell(9, 9, 1), Cell(9, 0, 1)};

// Entries already matched of the gesture under way. Both gestures share it, which works because
// Overlay_HandleInput tests just one of them for a release.
int32_t s_gestureIndex = 0;
// Stays negative until Overlay_Init has loaded or made the texture, and after it when both ways
// fail.
int32_t s_fontTexture = -1;

struct SavedProjection {
    float view[16];
    float projection[16];
    uint32_t states[4];
};
// There is a single slot, so a projection must be ended before another begins; a nested begin
// would overwrite the scene's matrices with the overlay's.
SavedProjection s_saved;
// The position in this list is the position in SavedProjection::states.
// Overlay_BeginProjectionOver clears the same four states; one added there must be added here too,
// or it is not put back.
constexpr int32_t kSavedStates[4] = {1, 8, 13, 21};

// The advance of a character; every character indexes the table as unsigned.
float Advance(unsigned char c)
{
    // Control characters take no room, a line break among them. Overlay_MeasureString handles the
    // tab before it asks here.
    return c < 32 ? 0.0f : kGlyphAdvance;
}

void Quad(D3DTexture* texture, float x1, float y1, float x2, float y2, float u1, float v1, float u2, float v2,
          uint32_t argb)
{
    // The stride of 24 bytes is three floats, the colour and two texture coordinates, and must
    // stay the size of Vertex2DTextured.
    auto* v = static_cast<Vertex2DTextured*>(Graphics::AllocVerts(4, texture, 24, 6));
    if (v == nullptr)
        return;
    // Two triangles that share the diagonal from the top left to the bottom right corner, hence
    // six vertices with those two corners repeated.
    v[0] = {x1, y1, 0.7f, argb, u1, v1};
    v[1] = {x2, y1, 0.7f, argb, u2, v1};
    v[2] = {x2, y2, 0.7f, argb, u2, v2};
    v[3] = {x2, y2, 0.7f, argb, u2, v2};
    v[4] = {x1, y2, 0.7f, argb, u1, v2};
    v[5] = {x1, y1, 0.7f, argb, u1, v1};
}

}  // namespace

void Overlay_Init()
{
    s_fontTexture = EmbeddedImages_LoadTexture(kFontImage);
    if (s_fontTexture < 0)
        s_fontTexture = Overlay_MakeFontTexture();
}

int32_t Overlay_GestureProgress()
{
    return s_gestureIndex;
}

void Overlay_ResetGesture()
{
    s_gestureIndex = 0;
}

// Takes one release and returns true only for the one that completes the sequence. The point is
// turned into a grid cell: on a 1280 x 720 window (1200, 50) gives column 9 and row 0, which
// matches Cell(9, 0, 1). A point beyond the grid leaves the progress as it is, while a wrong cell
// inside it starts the sequence over.
bool Overlay_HitTest(const uint32_t* sequence, int32_t length, int32_t x, int32_t y, int32_t renderWidth,
                     int32_t renderHeight)
{
    if (renderWidth <= 0 || renderHeight <= 0 || length <= 0)
        return false;
    const auto column = static_cast<int32_t>(static_cast<float>(x) / static_cast<float>(renderWidth) * 10.0f);
    const auto row = static_cast<int32_t>(static_cast<float>(y) / static_cast<float>(renderHeight) * 10.0f);
    if (column < 0 || column > 9 || row < 0 || row > 9)
        return false;
    // The sequences differ in length. Seven matched corners of the button gesture, followed by
    // closing the panel, would otherwise index past the end of the seven-entry panel gesture.
    if (s_gestureIndex >= length)
        s_gestureIndex = 0;
    const uint32_t entry = sequence[s_gestureIndex];
    const int32_t c = static_cast<int32_t>(entry & 0xFF);
    const int32_t r = static_cast<int32_t>((entry >> 8) & 0xFF);
    const int32_t t = static_cast<int32_t>((entry >> 16) & 0xFF);
    // The tolerance reaches to both sides, so a corner at column 9 accepts columns 8 and 9, and
    // one at column 0 accepts 0 and 1.
    if (std::abs(column - c) <= t && std::abs(row - r) <= t) {
        if (++s_gestureIndex >= length) {
            s_gestureIndex = 0;
            return true;
        }
        return false;
    }
    // The release that missed is not tried as a first corner; the sequence begins with the next
    // one.
    s_gestureIndex = 0;
    return false;
}

void Overlay_HandleInput()
{
    const int32_t width = g_GraphicsDevice.backBufferWidth;
    const int32_t height = g_GraphicsDevice.backBufferHeight;
    if (width <= 0 || height <= 0)
        return;
    // 64 bits wide so that the mouse position times the area's size cannot overflow before the
    // division.
    int64_t areaWidth = width;
    int64_t areaHeight = height;
    if (const CGameRoom* room = Run_CurrentRoom()) {
        areaWidth = room->width;
        areaHeight = room->height;
        // The first view's port replaces the room's size when it is shown. With a port 320 wide on
        // a back buffer 1280 wide, the mouse at 640 becomes 640 * 320 / 1280 = 160.
        if (room->viewsEnabled != 0 && room->views[0].visible != 0) {
            areaWidth = room->views[0].portWidth;
            areaHeight = room->views[0].portHeight;
        }
    }
    const auto x = static_cast<int32_t>(static_cast<int64_t>(IO_GetMouseX(0)) * areaWidth / width);
    const auto y = static_cast<int32_t>(static_cast<int64_t>(IO_GetMouseY(0)) * areaHeight / height);
    if (!IO_MouseButtonReleased(1, 0))
        return;
    // A reference, so each change below takes effect in the options themselves, where
    // Overlay_DrawPanel reads the flags.
    uint32_t& flags = g_Options.debugDisplayFlags;
    const int32_t right = GR_GetRenderWidth();
    if ((flags & kOverlayPanel) != 0) {
        // The box over the word CLOSE that Overlay_DrawPanel prints at right - 80; the two must
        // move together. Closing hides the frame rate button too, so a reopened panel needs the
        // second gesture again, but the frame rate display keeps its setting.
        if (x > right - 80 && x < right - 16 && y >= 81 && y <= 95)
            flags &= ~(kOverlayPanel | kOverlayFrameRateButton);
        // A release that has just closed the panel fails this test, as both flags are gone, and
        // goes on to count for the panel gesture. While the button is shown no gesture is
        // followed.
        if ((flags & kOverlayFrameRateButton) != 0) {
            if (x >= 11 && x <= 73 && y >= 11 && y <= 25)
                flags ^= kOverlayFrameRate;
            return;
        }
    }
    if ((flags & kOverlayPanel) == 0) {
        if (Overlay_HitTest(kPanelGesture, 7, x, y, GR_GetRenderWidth(), GR_GetRenderHeight()))
            flags |= kOverlayPanel;
    } else if (Overlay_HitTest(kButtonGesture, 8, x, y, GR_GetRenderWidth(), GR_GetRenderHeight())) {
        flags |= kOverlayFrameRateButton;
    }
}

// Returns the x at which the text ends, which is its width only when x starts at 0. Stops at the
// terminator or after count characters, whichever comes first.
float Overlay_MeasureString(const char* text, float x, float scaleX, int32_t count)
{
    if (text == nullptr)
        return x;
    for (int32_t i = 0; text[i] != '\0' && i < count; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\t')
            x = (static_cast<float>(Num_TruncateToInt32(x) / 64) + 1.0f) * 64.0f;
        else
            x += Advance(c) * scaleX;
    }
    return x;
}

void Overlay_DrawString(float x, float y, float scaleX, float scaleY, uint32_t colour, const char* text, int32_t count)
{
    TextureSlot* font = GR_Texture_GetSlot(s_fontTexture);
    if (text == nullptr || font == nullptr || font->device == nullptr)
        return;
    for (int32_t i = 0; text[i] != '\0' && i < count; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Measuring one character from the current x keeps drawing and measuring in step, tabs
        // included.
        const float next = Overlay_MeasureString(text + i, x, scaleX, 1);
        if (c != ' ' && c != '\t' && c <= 136 && c >= 32) {
            // Glyphs sit in rows of 32 on a 256 x 128 image.
            const float u = static_cast<float>((c - 32) % 32) * kGlyphAdvance;
            // 'A' is 65, so its index is 33: column 1 and row 1, with the cell's corner at (6, 8).
            const float v = static_cast<float>((c - 32) / 32) * kGlyphHeight;
            Quad(font->device, x, y, x + kGlyphAdvance * scaleX, y + kGlyphHeight * scaleY, u / 256.0f, v / 128.0f,
                 (u + kGlyphAdvance) / 256.0f, (v + kGlyphHeight) / 128.0f, colour);
        }
        x = next;
    }
}

// The outline is four copies of the text shifted left, right, up and down, the last by two pixels.
// The copy in the text's own colour is drawn after them so that it lies on top.
void Overlay_Print(float x, float y, uint32_t outline, uint32_t colour, const char* text)
{
    if (text == nullptr)
        return;
    const int32_t n = static_cast<int32_t>(std::strlen(text));
    Overlay_DrawString(x - 1, y, 1, 1, outline, text, n);
    Overlay_DrawString(x + 1, y, 1, 1, outline, text, n);
    Overlay_DrawString(x, y - 1, 1, 1, outline, text, n);
    Overlay_DrawString(x, y + 2, 1, 1, outline, text, n);
    Overlay_DrawString(x, y, 1, 1, colour, text, n);
}

void Overlay_DrawTextCentred(float y, uint32_t outline, uint32_t colour, const char* text)
{
    const float width = Overlay_MeasureString(text, 0, 1, INT32_MAX);
    // For a render width of 640 and ten characters, 60 wide, the text starts at (640 - 60 + 1) / 2
    // = 290.5.
    Overlay_Print((static_cast<float>(GR_GetRenderWidth()) - width + 1) / 2, y, outline, colour, text);
}

// Fills each line with as many words as fit. Blanks and line breaks before a line are skipped, so
// empty lines vanish and every line returned has at least one character. With a width of 30, "abc
// defg" gives "abc" and "defg".
std::vector<std::string> Overlay_WrapText(const char* text, float width)
{
    std::vector<std::string> lines;
    if (text == nullptr)
        return lines;
    const char* at = text;
    while (*at != '\0') {
        while (*at == ' ' || *at == '\n')
            ++at;
        if (*at == '\0')
            break;
        std::string line;
        size_t lastBreak = std::string::npos;
        const char* resume = at;
        while (*at != '\0' && *at != '\n') {
            if (*at == ' ') {
                // Noted before the blank is measured, so a word that just fits stays whole when
                // the blank after it is what overflows. It is never 0, because a line does not
                // start with a blank.
                lastBreak = line.size();
                resume = at;
            }
            line.push_back(*at);
            // A single character is kept even when it is wider than the line; otherwise the loop
            // would never move on.
            if (Overlay_MeasureString(line.c_str(), 0, 1, INT32_MAX) > width && line.size() > 1) {
                if (lastBreak != std::string::npos) {
                    line.resize(lastBreak);
                    // Back to the blank, which the next line skips; the part of the word already
                    // read is read again there.
                    at = resume;
                } else {
                    // No blank to break at: the word is cut, so the text always ends.
                    line.pop_back();
                }
                break;
            }
            ++at;
        }
        lines.push_back(line);
    }
    return lines;
}

void Overlay_DrawText(float x, float y, uint32_t outline, uint32_t colour, const char* text)
{
    const float width = static_cast<float>(GR_GetRenderWidth() - 4);
    for (const std::string& line : Overlay_WrapText(text, width)) {
        float left = x;
        // The marker is compared exactly, so callers must pass kOverlayCentred itself. Each line
        // is then centred on its own width.
        if (x == kOverlayCentred)
            left =
                (static_cast<float>(GR_GetRenderWidth()) - Overlay_MeasureString(line.c_str(), 0, 1, INT32_MAX) + 1) /
                2;
        // An outline of 0 means none, and the text is drawn once instead of five times.
        if (outline != 0)
            Overlay_Print(left, y, outline, colour, line.c_str());
        else
            Overlay_DrawString(left, y, 1, 1, colour, line.c_str(), static_cast<int32_t>(line.size()));
        y += kLineHeight;
    }
}

void Overlay_FillRect(float x1, float y1, float x2, float y2, float depth, uint32_t argb)
{
    auto* v = static_cast<Vertex2D*>(Graphics::AllocVerts(4, nullptr, static_cast<int32_t>(sizeof(Vertex2D)), 6));
    if (v == nullptr)
        return;
    v[0] = {x1, y1, depth, argb};
    v[1] = {x2, y1, depth, argb};
    v[2] = {x2, y2, depth, argb};
    v[3] = {x2, y2, depth, argb};
    v[4] = {x1, y2, depth, argb};
    v[5] = {x1, y1, depth, argb};
}

// The positions of CLOSE and the FPS button are repeated as hit boxes in Overlay_HandleInput, and
// must be changed in both.
void Overlay_DrawPanel()
{
    const float right = static_cast<float>(GR_GetRenderWidth());
    Overlay_FillRect(0, 0, right, 100, 0.6f, 0xC0000000);
    char line[128];
    std::snprintf(line, sizeof line, "Zuka Works Runner v%d.%d(%d)[%s]%c", 1, 2, 0, "r0", ' ');
    Overlay_DrawTextCentred(40, 0xFF000000, 0xFFFFFFFF, line);
    Overlay_Print(right - 80, 80, 0xFF000000, 0xFFFFFFFF, "CLOSE");
    if ((g_Options.debugDisplayFlags & kOverlayFrameRateButton) != 0) {
        const bool on = (g_Options.debugDisplayFlags & kOverlayFrameRate) != 0;
        Overlay_Print(10, 10, 0xFF000000, 0xFFFFFFFF, on ? "FPS : ON" : "FPS : OFF");
    }
}

void Overlay_BeginProjection()
{
    Overlay_BeginProjectionOver(static_cast<float>(GR_GetRenderWidth()), static_cast<float>(GR_GetRenderHeight()));
}

void Overlay_BeginProjectionOver(float w, float h)
{
    // Saved before the size is checked, so Overlay_EndProjection has valid values to restore even
    // when an empty size leaves the scene's projection in place.
    Graphics::GetMatrix(0, s_saved.view);
    Graphics::GetMatrix(1, s_saved.projection);
    for (int32_t i = 0; i < 4; ++i)
        s_saved.states[i] = RenderStateCache::GetWanted(kSavedStates[i]);
    if (w <= 0 || h <= 0)
        return;
    Matrix4 view = Matrix4::Identity();
    // Moves the origin from the centre to the top left corner, and the negated height below makes
    // y grow downwards. The shift of 16000 puts the overlay's small depths well between the planes
    // at 1 and 32000.
    view.At(3, 0) = -w / 2 - 1 / w;
    view.At(3, 1) = -h / 2 + 1 / h;
    view.At(3, 2) = 16000;
    Graphics::SetMatrix(0, view.m);
    const Matrix4 projection = Matrix4::Orthographic(w, -h, 1, 32000);
    Graphics::SetMatrix(1, projection.m);
    for (int32_t state : {8, 1, 21, 13})
        RenderStateCache::Set(state, 0);
    const Matrix4 identity = Matrix4::Identity();
    // Matrix 2 is not among the saved values: it is still the identity after
    // Overlay_EndProjection.
    Graphics::SetMatrix(2, identity.m);
    RenderStateCache::Set(12, 1);
}

void Overlay_EndProjection()
{
    // What is still queued must be drawn before the matrices and states change back, or it would
    // be drawn with the scene's.
    Graphics::Flush();
    RenderStateCache::Set(12, 1);
    for (int32_t i = 0; i < 4; ++i)
        RenderStateCache::Set(kSavedStates[i], s_saved.states[i]);
    Graphics::SetMatrix(0, s_saved.view);
    Graphics::SetMatrix(1, s_saved.projection);
    RenderStateCache::ApplyAll();
}
