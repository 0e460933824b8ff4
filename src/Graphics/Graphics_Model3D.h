// 3-D models: script-built lists of drawing records (primitive begin and end, vertices, the six
// shapes) that are saved to and loaded from a text file and drawn many times at an offset. The
// first draw with a texture replays the records into a recording of plain point, line and
// triangle lists; later draws with that texture draw the recording from device buffers. Ids are
// slots of a table whose lowest free slot is reused; every operation ignores an id naming no
// model. Main thread only.
#pragma once

#include "Graphics_API/Graphics_Device.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// Record kinds: 0 begin (value: primitive kind), 1 end, 2..9 vertices (x, y, z, then normal,
// texture coordinates and colour, alpha as the kind has them), 10 block, 11 cylinder, 12 cone,
// 13 ellipsoid, 14 wall, 15 floor (corners, hrepeat, vrepeat, then closed and steps).
struct Model3DRecord {
    int32_t kind = 0;
    float values[10] = {};
};

// The slot of the colour value of a vertex record kind, -1 for kinds without one.
int32_t Model3D_ColourSlot(int32_t kind);
// A colour held in its slot as an integer, and back.
float Model3D_PackColour(int32_t colour);
int32_t Model3D_UnpackColour(float slot);

// The lists one model draws with one texture.
class GraphicsRecorder {
public:
    explicit GraphicsRecorder(int64_t texture) : m_texture(texture) {}
    ~GraphicsRecorder() { FreeBuffers(); }
    GraphicsRecorder(const GraphicsRecorder&) = delete;
    GraphicsRecorder& operator=(const GraphicsRecorder&) = delete;

    // Adds a primitive's vertices as lists: strips become pairs or triangles, fans triangles.
    // Strips and fans too short for one line or triangle add nothing.
    void AddVertices(int32_t kind, int32_t count, const Vertex3D* vertices);
    // Releases the device buffers (they are made again on the next draw).
    void FreeBuffers();
    // Vertices that took the draw colour `marker` take `colour` instead.
    void Recolour(uint32_t colour);
    // Draws the lists through the device buffers with the current world matrix.
    void Draw(D3DTexture* texture);

    int64_t Texture() const { return m_texture; }
    uint32_t Marker() const { return m_marker; }
    void SetMarker(uint32_t marker) { m_marker = marker; }
    const std::vector<Vertex3D>& Triangles() const { return m_lists[0]; }
    const std::vector<Vertex3D>& Lines() const { return m_lists[1]; }
    const std::vector<Vertex3D>& Points() const { return m_lists[2]; }

private:
    int64_t m_texture;
    uint32_t m_marker = 0;
    std::vector<Vertex3D> m_lists[3];  // triangles, lines, points
    D3DVertexBuffer* m_buffers[3] = {};
};

struct Model3D {
    std::vector<Model3DRecord> records;
    std::vector<std::unique_ptr<GraphicsRecorder>> recordings;
};

int32_t Model3D_Create();
void Model3D_Destroy(int32_t id);
void Model3D_Clear(int32_t id);
bool Model3D_Exists(int32_t id);
// nullptr for an id naming no model.
Model3D* Model3D_Get(int32_t id);
// Frees every model (the program's end, and tests).
void Model3D_FreeAll();

// Appends a record of `kind` with up to ten values (the rest 0); false for a bad id.
bool Model3D_AddRecord(int32_t id, int32_t kind, const float* values, int32_t count);

// Writes the model as text to the file `name` in the save folder: "100", the record count, then a
// line a record (the kind, then its ten values as " %10.4f"), lines ending in CR LF. False for a
// bad id or when the file cannot be written.
bool Model3D_Save(int32_t id, const char* name);
// The text Model3D_Save writes.
std::string Model3D_SaveText(const Model3D& model);
// Replaces the model's records by those of a file the text form describes, read from the save
// folder, else the game folder. False, with the model left empty, for a bad id, a missing or
// empty file, or a first line other than "100". Records stop at the file's end whatever count it
// announces; a line with fewer numbers has 0 for the rest.
bool Model3D_Load(int32_t id, const char* name);
// The same from text in memory.
bool Model3D_LoadText(int32_t id, const char* text, size_t size);

// Draws the model at (x, y, z) with a texture (-1, a texture id or a page-entry handle).
void Model3D_Draw(int32_t id, float x, float y, float z, int64_t texture);
