/*
 * Keeps one Dear ImGui context for the dialog forms and turns its draw lists into plain triangles
 * for the game's own graphics device. DialogImGui_Ready has to succeed first; a frame is then
 * DialogImGui_NewFrame, the caller's widgets and DialogImGui_Render, which saves the game's
 * drawing state, switches to the back buffer, draws the optional background and the clipped
 * triangles, and puts the state back. The context, the font texture and the failure flag are
 * shared through s_render, which DialogImGui_Shutdown resets. A grabbed background belongs to the
 * caller until it is freed.
 */
#include "Dialog/ImGui/Dialog_RenderImGui.h"

#include "Base/Base_Console.h"
#include "Graphics/Graphics_RenderStates.h"
#include "Graphics_API/GL/Graphics_DeviceGL.h"
#include "Graphics_API/Graphics_Device.h"
#include "Platform/MemoryManager.h"

#include <imgui.h>
#include <backends/imgui_impl_sdl.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <vector>

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
constexpr float kFontSize = 16.0f;
// Latin (with Latin-1 and Extended-A), general punctuation, Greek and Cyrillic.
constexpr ImWchar kGlyphRanges[] = {0x0020, 0x017F, 0x0370, 0x03FF, 0x0400, 0x052F, 0x2000, 0x206F, 0};
// Direct3D's triangle list, blend factors and the largest batch handed over at once.
constexpr int32_t kTriangleList = 4;
constexpr uint32_t kBlendOne = 2;
constexpr uint32_t kBlendZero = 1;
// Has to stay a multiple of 3, or Submit would split a triangle between two batches.
constexpr size_t kBatchVertices = 3000;

struct RenderContext {
    ImGuiContext* context = nullptr;
    D3DTexture* fontTexture = nullptr;
    float fontU = 1.0f;  // the atlas's share of the (power-of-two) texture
    float fontV = 1.0f;
    bool failed = false;  // made once and failed: not tried again until shut down
};
RenderContext s_render;

// The forms go on the screen also while the game draws into a surface (a modal form asked for in a
// Draw event): the device's targets are saved and the back buffer made the only target until the
// form is drawn.
class ScreenTarget {
public:
    ScreenTarget() : m_gameTarget(Graphics::CurrentTargetTexture)
    {
        GLSurface* screen = GLDevice_BackBuffer();
        // With no back buffer, or with the screen already the target, m_switched stays false and
        // the destructor leaves the targets alone.
        if (screen == nullptr || (m_gameTarget == nullptr && GLDevice_GetRenderTarget(0) == screen))
            return;
        // Vertices batched so far belong to the old target and must be drawn before it changes.
        Graphics::Flush();
        if (!Graphics::PushRenderTargets())
            return;
        m_switched = true;
        GLDevice_SetRenderTarget(0, screen);
        for (int32_t i = 1; i < 4; ++i)
            GLDevice_SetRenderTarget(i, nullptr);
        GLDevice_SetDepthStencil(nullptr);
        // This pointer is handled apart from the pushed targets: cleared here, put back from
        // m_gameTarget by the destructor.
        Graphics::CurrentTargetTexture = nullptr;
    }
    ~ScreenTarget()
    {
        if (!m_switched)
            return;
        // The forms' last triangles must reach the back buffer before the game's targets return.
        Graphics::Flush();
        Graphics::PopRenderTargets();
        Graphics::CurrentTargetTexture = m_gameTarget;
    }
    // A copy would pop the saved targets a second time.
    ScreenTarget(const ScreenTarget&) = delete;
    ScreenTarget& operator=(const ScreenTarget&) = delete;

private:
    D3DTexture* m_gameTarget;
    // Set only after a successful push, so each pop has its push.
    bool m_switched = false;
};

// What the forms' drawing changes of the game's drawing state.
struct SavedDrawState {
    GR_RenderSettings settings;
    int32_t viewport[4];
    float viewArea[5];
    float matrices[3][16];
};

SavedDrawState SaveDrawState()
{
    SavedDrawState saved{};
    saved.settings = GR_Settings;
    std::memcpy(saved.viewport, g_GraphicsDevice.viewport, sizeof(saved.viewport));
    std::memcpy(saved.viewArea, g_GraphicsDevice.viewArea, sizeof(saved.viewArea));
    for (int32_t i = 0; i < 3; ++i)
        Graphics::GetMatrix(i, saved.matrices[i]);
    return saved;
}

// Undoes SetFormDrawState in a fixed order: setters first, then the raw copies over whatever the
// setters recorded. The flush comes before them so that the forms' vertices are still drawn with
// the forms' settings.
void RestoreDrawState(const SavedDrawState& saved)
{
    Graphics::Flush();
    // Each setting the forms changed goes back through its setter, so the device caches follow.
    const GR_RenderSettings& s = saved.settings;
    GR_SetBlendModeExt(s.blendSource, s.blendDestination);
    GR_SetAlphaTest(s.alphaTest != 0);
    GR_SetCulling(s.culling != 0);
    GR_SetHidden(s.hidden != 0);
    GR_SetZWriteEnable(s.zWrite != 0);
    GR_SetColourWriteEnable((s.colourWriteMask & 1) != 0, (s.colourWriteMask & 2) != 0, (s.colourWriteMask & 4) != 0,
                            (s.colourWriteMask & 8) != 0);
    GR_SetLighting(s.lighting != 0);
    // SetFormDrawState turns fog off only when the game had it on, so only then is there anything
    // to turn back on.
    if (s.fog != 0)
        GR_SetFog(true, s.fogColour, static_cast<int32_t>(s.fogStart), static_cast<int32_t>(s.fogEnd));
    GR_SetTextureInterpolationExt(0, s.interpolation[0] != 0);
    GR_SetTextureRepeatExt(0, s.repeat[0] != 0);
    GR_SetTextureBlending(s.textureBlending != 0);
    // Copied whole after the setters, so that values they narrow, such as the fog distances cast
    // to int32_t, return exactly as saved.
    GR_Settings = s;
    GraphicsDeviceState& d = g_GraphicsDevice;
    // A saved viewport without width or height is not handed to the device, which gets the whole
    // back buffer instead; the saved numbers still go back into d.viewport below.
    if (saved.viewport[2] > 0 && saved.viewport[3] > 0)
        GR_SetViewport(saved.viewport[0], saved.viewport[1], saved.viewport[2], saved.viewport[3]);
    else
        Graphics::SetViewport(0, 0, d.backBufferWidth, d.backBufferHeight);
    std::memcpy(d.viewport, saved.viewport, sizeof(saved.viewport));
    for (int32_t i = 0; i < 3; ++i)
        Graphics::SetMatrix(i, saved.matrices[i]);
    std::memcpy(d.viewArea, saved.viewArea, sizeof(saved.viewArea));
}

// Pixels one to one over the back buffer, drawn with straight alpha blending and nothing else.
void SetFormDrawState(int32_t width, int32_t height)
{
    // The game's pending vertices must be drawn under the settings they were batched with, so this
    // comes before the first change.
    Graphics::Flush();
    GR_SetViewport(0, 0, width, height);
    GR_SetViewProjection(0, 0, static_cast<float>(width), static_cast<float>(height), 0);
    // Without the identity here, a transform the game left in matrix 2 would also move the forms.
    static constexpr float kIdentity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    Graphics::SetMatrix(2, kIdentity);
    GR_SetBlendMode(0);
    GR_SetAlphaTest(false);
    GR_SetCulling(false);
    GR_SetHidden(false);
    GR_SetZWriteEnable(false);
    GR_SetColourWriteEnable(true, true, true, true);
    GR_SetLighting(false);
    if (GR_Settings.fog != 0)
        GR_SetFog(false, GR_Settings.fogColour, 0, 1);
    GR_SetTextureInterpolationExt(0, false);
    GR_SetTextureRepeatExt(0, false);
    GR_SetTextureBlending(true);
}

// ImGui's default packing has red in the lowest byte and the device wants blue there, so the two
// change places while alpha and green stay: 0x80112233 becomes 0x80332211.
uint32_t ToArgb(ImU32 colour)
{
    const uint32_t r = colour & 0xFF;
    const uint32_t g = (colour >> 8) & 0xFF;
    const uint32_t b = (colour >> 16) & 0xFF;
    return (colour & 0xFF000000u) | (r << 16) | (g << 8) | b;
}

// Copies the vertices into the device's batch in pieces: 6300 vertices go as 3000, 3000 and 300.
// When the device gives no room, the rest of the list is dropped.
void Submit(D3DTexture* texture, const std::vector<Vertex2DTextured>& vertices)
{
    for (size_t start = 0; start < vertices.size(); start += kBatchVertices) {
        const size_t count = std::min(kBatchVertices, vertices.size() - start);
        void* room = Graphics::AllocVerts(kTriangleList, texture, 24, static_cast<int32_t>(count));
        if (room == nullptr)
            return;
        std::memcpy(room, vertices.data() + start, count * sizeof(Vertex2DTextured));
    }
}

// A vertex in the form the device takes, with the texture's share of its allocated size.
Vertex2DTextured DeviceVertex(const ImDrawVert& v, float uScale, float vScale)
{
    return {v.pos.x, v.pos.y, 0.0f, ToArgb(v.col), v.uv.x * uScale, v.uv.y * vScale};
}

// The point at fraction t of the way from a to b, with t from 0 to 1. Colour is mixed one 8-bit
// channel at a time, so no channel carries into its neighbour.
Vertex2DTextured Lerp(const Vertex2DTextured& a, const Vertex2DTextured& b, float t)
{
    auto mix = [t](uint32_t x, uint32_t y, int shift) {
        const float fx = static_cast<float>((x >> shift) & 0xFF);
        const float fy = static_cast<float>((y >> shift) & 0xFF);
        // Adding 0.5 rounds to the nearest value: halfway from 0 to 255 is 127.5, which becomes
        // 128.
        return static_cast<uint32_t>(fx + (fy - fx) * t + 0.5f) << shift;
    };
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, 0.0f,
            mix(a.colour, b.colour, 24) | mix(a.colour, b.colour, 16) | mix(a.colour, b.colour, 8) |
                mix(a.colour, b.colour, 0),
            a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t};
}

// The triangle cut to the clip rectangle (x1, y1, x2, y2), appended as a fan of triangles: the
// device has no scissor, so the forms' scrolling regions are clipped here.
void AppendClipped(const Vertex2DTextured (&triangle)[3], const ImVec4& clip, std::vector<Vertex2DTextured>* out)
{
    const auto inside = [&clip](const Vertex2DTextured& v) {
        return v.x >= clip.x && v.x <= clip.z && v.y >= clip.y && v.y <= clip.w;
    };
    // A triangle wholly inside, edges included, is passed on unchanged and skips the cutting.
    if (inside(triangle[0]) && inside(triangle[1]) && inside(triangle[2])) {
        out->insert(out->end(), triangle, triangle + 3);
        return;
    }
    // Sutherland-Hodgman against the four edges: at most 3 + 4 corners.
    std::array<Vertex2DTextured, 8> polygon{triangle[0], triangle[1], triangle[2]};
    size_t count = 3;
    // Each pass cuts the polygon by one edge and feeds the result to the next. A count of 0 means
    // nothing is left inside, and the loop ends.
    for (int edge = 0; edge < 4 && count > 0; ++edge) {
        // Signed distance to the current edge: zero or more is inside, negative is outside.
        const auto distance = [&clip, edge](const Vertex2DTextured& v) {
            switch (edge) {
            case 0: return v.x - clip.x;
            case 1: return clip.z - v.x;
            case 2: return v.y - clip.y;
            default: return clip.w - v.y;
            }
        };
        std::array<Vertex2DTextured, 8> next{};
        size_t kept = 0;
        // One step can add two corners, a itself and a crossing, so the loop goes on only while
        // two places are free in the array of 8.
        for (size_t i = 0; i < count && kept + 2 <= next.size(); ++i) {
            const Vertex2DTextured& a = polygon[i];
            const Vertex2DTextured& b = polygon[(i + 1) % count];
            const float da = distance(a);
            const float db = distance(b);
            if (da >= 0)
                next[kept++] = a;
            // The side from a to b crosses the edge here. With da = 10 and db = -30 the crossing
            // lies at 10 / 40 = 0.25 of the way. The signs differ, so da - db cannot be zero.
            if ((da >= 0) != (db >= 0))
                next[kept++] = Lerp(a, b, da / (da - db));
        }
        polygon = next;
        count = kept;
    }
    // The cut polygon is convex, so a fan from corner 0 covers it: five corners give 0-1-2, 0-2-3
    // and 0-3-4. Fewer than three corners add nothing.
    for (size_t i = 1; i + 1 < count; ++i) {
        out->push_back(polygon[0]);
        out->push_back(polygon[i]);
        out->push_back(polygon[i + 1]);
    }
}

// Turns ImGui's indexed commands into unindexed triangles, clipped on the CPU. Lists and commands
// are taken in ImGui's order, because later ones are painted over earlier ones.
void DrawLists(const ImDrawData* data, float width, float height)
{
    std::vector<Vertex2DTextured> vertices;
    for (int n = 0; n < data->CmdListsCount; ++n) {
        const ImDrawList* list = data->CmdLists[n];
        for (const ImDrawCmd& command : list->CmdBuffer) {
            if (command.UserCallback != nullptr)
                continue;
            // The clip rectangle is moved to back-buffer coordinates and limited to the picture;
            // an empty one means the command shows nothing.
            const ImVec4 clip{std::max(command.ClipRect.x - data->DisplayPos.x, 0.0f),
                              std::max(command.ClipRect.y - data->DisplayPos.y, 0.0f),
                              std::min(command.ClipRect.z - data->DisplayPos.x, width),
                              std::min(command.ClipRect.w - data->DisplayPos.y, height)};
            if (clip.z <= clip.x || clip.w <= clip.y)
                continue;
            auto* texture = static_cast<D3DTexture*>(command.GetTexID());
            // Only the font atlas needs its coordinates scaled to the allocated texture size;
            // other textures are used with the coordinates they come with.
            const bool font = texture == s_render.fontTexture;
            const float uScale = font ? s_render.fontU : 1.0f;
            const float vScale = font ? s_render.fontV : 1.0f;
            vertices.clear();
            for (unsigned int i = 0; i + 2 < command.ElemCount; i += 3) {
                Vertex2DTextured triangle[3];
                bool valid = true;
                for (unsigned int k = 0; k < 3; ++k) {
                    // Indices count from the command's own vertex offset: index 10 with an offset
                    // of 70000 reads vertex 70010. An index past the vertex buffer drops its whole
                    // triangle.
                    const unsigned int index = list->IdxBuffer[static_cast<int>(command.IdxOffset + i + k)] + command.VtxOffset;
                    valid = valid && index < static_cast<unsigned int>(list->VtxBuffer.Size);
                    if (valid)
                        triangle[k] = DeviceVertex(list->VtxBuffer[static_cast<int>(index)], uScale, vScale);
                }
                if (valid)
                    AppendClipped(triangle, clip, &vertices);
            }
            Submit(texture, vertices);
        }
    }
}

// Copies the picture to the top left at its own size. Source one and destination zero replace what
// is there, so the alpha in the picture has no effect.
void DrawBackground(const DialogBackground& background)
{
    if (background.texture == nullptr)
        return;
    Graphics::Flush();
    GR_SetBlendModeExt(kBlendOne, kBlendZero);
    const float w = static_cast<float>(background.width);
    const float h = static_cast<float>(background.height);
    // Only the used part of the texture is shown: a picture 1280 wide in a texture 2048 wide gives
    // u = 0.625.
    const float u = w / static_cast<float>(background.texture->Width());
    const float v = h / static_cast<float>(background.texture->Height());
    const std::vector<Vertex2DTextured> quad{{0, 0, 0, 0xFFFFFFFF, 0, 0}, {w, 0, 0, 0xFFFFFFFF, u, 0},
                                             {w, h, 0, 0xFFFFFFFF, u, v}, {w, h, 0, 0xFFFFFFFF, u, v},
                                             {0, h, 0, 0xFFFFFFFF, 0, v}, {0, 0, 0, 0xFFFFFFFF, 0, 0}};
    Submit(background.texture, quad);
    // The quad has to be drawn before the blend mode returns to the forms' own.
    Graphics::Flush();
    GR_SetBlendMode(0);
}

bool MakeFontTexture()
{
    ImGuiIO& io = ImGui::GetIO();
    // ImGui keeps the pointer to the glyph ranges until the atlas is built, so kGlyphRanges must
    // outlive this call.
    if (io.Fonts->AddFontFromFileTTF(kFontPath, kFontSize, nullptr, kGlyphRanges) == nullptr) {
        DebugConsole.Output("Dialog forms: cannot read the font %s; using the built-in one\n", kFontPath);
        io.Fonts->AddFontDefault();
    }
    unsigned char* pixels = nullptr;
    int width = 0;
    int height = 0;
    io.Fonts->GetTexDataAsRGBA32(&pixels, &width, &height);
    if (pixels == nullptr || width <= 0 || height <= 0)
        return false;
    // RGBA bytes to the device's 0xAARRGGBB words.
    std::vector<uint32_t> argb(static_cast<size_t>(width) * static_cast<size_t>(height));
    for (size_t i = 0; i < argb.size(); ++i) {
        const unsigned char* p = pixels + i * 4;
        argb[i] = (static_cast<uint32_t>(p[3]) << 24) | (static_cast<uint32_t>(p[0]) << 16) |
                  (static_cast<uint32_t>(p[1]) << 8) | p[2];
    }
    TextureInfo info;
    s_render.fontTexture = Graphics::UploadTexture(argb.data(), width, height, &info);
    if (s_render.fontTexture == nullptr)
        return false;
    // The texture can be larger than the atlas: 512 x 300 pixels in a 512 x 512 texture give fontU
    // = 1 and fontV = 300 / 512, about 0.586.
    s_render.fontU = static_cast<float>(width) / static_cast<float>(s_render.fontTexture->Width());
    s_render.fontV = static_cast<float>(height) / static_cast<float>(s_render.fontTexture->Height());
    // ImGui puts this id into its text commands, and DrawLists casts it back to a D3DTexture.
    io.Fonts->SetTexID(s_render.fontTexture);
    io.Fonts->ClearTexData();
    return true;
}

}  // namespace

bool DialogImGui_CanDraw()
{
    return Graphics::IsOpen() && g_GraphicsDevice.window != nullptr;
}

bool DialogImGui_Ready()
{
    if (s_render.context != nullptr)
        return true;
    // A missing window or device is not recorded as a failure, so a later call can still succeed.
    if (s_render.failed || !DialogImGui_CanDraw())
        return false;
    IMGUI_CHECKVERSION();
    s_render.context = ImGui::CreateContext();
    ImGuiIO& io = ImGui::GetIO();
    // Null names keep ImGui from writing its settings and log files.
    io.IniFilename = nullptr;
    io.LogFilename = nullptr;
    // DrawLists honours each command's vertex offset, so a long text may pass 65536 vertices.
    io.BackendFlags |= ImGuiBackendFlags_RendererHasVtxOffset;
    io.BackendRendererName = "corvantix_device";
    ImGui::StyleColorsDark();
    ImGui::GetStyle().Colors[ImGuiCol_WindowBg].w = 1.0f;
    // The SDL backend only brings in window size and input; drawing goes through DrawLists, so no
    // GL context is passed.
    if (!MakeFontTexture() || !ImGui_ImplSDL2_InitForOpenGL(g_GraphicsDevice.window, nullptr)) {
        DebugConsole.Output("Dialog forms: cannot set up the forms' drawing\n");
        DialogImGui_Shutdown();
        // Set after the shutdown, which resets all of s_render and would clear the flag.
        s_render.failed = true;
        return false;
    }
    return true;
}

void DialogImGui_NewFrame()
{
    ImGui_ImplSDL2_NewFrame();
    ImGuiIO& io = ImGui::GetIO();
    // The backend reports the size in window units, so it is read here before the back buffer's
    // size replaces it. In a window 1600 wide over a back buffer 800 wide, a pointer at x = 1000
    // moves to 500. ImGui marks a missing pointer with -FLT_MAX, which is left unscaled.
    const float windowWidth = io.DisplaySize.x;
    const float windowHeight = io.DisplaySize.y;
    const float width = static_cast<float>(g_GraphicsDevice.backBufferWidth);
    const float height = static_cast<float>(g_GraphicsDevice.backBufferHeight);
    // The window shows the back buffer stretched to its size: the pointer moves to its scale.
    if (windowWidth > 0 && windowHeight > 0 && io.MousePos.x > -FLT_MAX)
        io.MousePos = ImVec2(io.MousePos.x * width / windowWidth, io.MousePos.y * height / windowHeight);
    // Layout and clip rectangles now come out in back-buffer pixels, the unit DrawLists works in.
    io.DisplaySize = ImVec2(width, height);
    io.DisplayFramebufferScale = ImVec2(1, 1);
    ImGui::NewFrame();
}

void DialogImGui_Render(const DialogBackground* background)
{
    ImGui::Render();
    const int32_t width = g_GraphicsDevice.backBufferWidth;
    const int32_t height = g_GraphicsDevice.backBufferHeight;
    const SavedDrawState saved = SaveDrawState();
    {
        // The inner block ends this object before RestoreDrawState runs, so the game's viewport
        // and matrices are set with its own targets back in place.
        const ScreenTarget screen;
        SetFormDrawState(width, height);
        if (background != nullptr)
            DrawBackground(*background);
        DrawLists(ImGui::GetDrawData(), static_cast<float>(width), static_cast<float>(height));
        Graphics::Flush();
    }
    RestoreDrawState(saved);
}

bool DialogImGui_TakeEvent(const void* event)
{
    if (s_render.context == nullptr || event == nullptr)
        return false;
    const auto* sdlEvent = static_cast<const SDL_Event*>(event);
    // The context sees every event, including window events for which the answer below is false.
    ImGui_ImplSDL2_ProcessEvent(sdlEvent);
    // SDL's event type sits in the event's first 32 bits; keyboard, text and mouse events lie in
    // 0x300..0x4FF.
    uint32_t type = 0;
    std::memcpy(&type, event, sizeof(type));
    // A key press (0x300) or mouse motion (0x400) gives true; a window event (0x200) or quit
    // (0x100) gives false.
    return type >= 0x300 && type < 0x500;
}

DialogBackground DialogImGui_GrabBackground()
{
    DialogBackground background;
    const int32_t width = g_GraphicsDevice.backBufferWidth;
    const int32_t height = g_GraphicsDevice.backBufferHeight;
    // The size wanted in, the size read out.
    background.width = width;
    background.height = height;
    // Makes the back buffer the target to read from, even when the game is drawing into a surface;
    // the destructor switches back on each return.
    const ScreenTarget screen;
    uint32_t* pixels = Graphics::GrabScreenRect(width, height, 0, 0, &background.width, &background.height);
    if (pixels == nullptr)
        return {};
    TextureInfo info;
    background.texture = Graphics::UploadTexture(pixels, background.width, background.height, &info);
    // The upload has its own copy, and the grabbed pixels are this function's to free whether or
    // not it succeeded.
    MEM_FREE(pixels);
    return background;
}

void DialogImGui_FreeBackground(DialogBackground* background)
{
    if (background->texture != nullptr) {
        // The batch may still refer to this texture, so it must let go before the texture is
        // freed.
        Graphics::ForgetBatchTexture(background->texture);
        Graphics::FreeTexture(background->texture);
    }
    *background = {};
}

void DialogImGui_Shutdown()
{
    if (s_render.context != nullptr) {
        // The backend keeps its data in the context, so it is shut down first. The pointer is null
        // when setup failed at the font, before the backend was started.
        if (ImGui::GetIO().BackendPlatformUserData != nullptr)
            ImGui_ImplSDL2_Shutdown();
        ImGui::DestroyContext(s_render.context);
    }
    // With the device already closed the texture pointer is just dropped.
    if (s_render.fontTexture != nullptr && Graphics::IsOpen()) {
        Graphics::ForgetBatchTexture(s_render.fontTexture);
        Graphics::FreeTexture(s_render.fontTexture);
    }
    // Also clears the failure flag, so DialogImGui_Ready may try again.
    s_render = RenderContext{};
}
