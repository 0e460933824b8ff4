// The model table, the records scripts append and the drawing of a model through its recordings.
#include "Graphics/Graphics_Model3D.h"

#include "Code/Code_Error.h"
#include "Graphics/Graphics_3DPrimitive.h"
#include "Graphics/Graphics_3DShapes.h"
#include "Graphics/Graphics_TextureMapping.h"
#include "Support/Support_Vector.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// Holds models as lists of numeric records and draws them through recordings, one per texture. The
// first draw with a texture replays the records into a new GraphicsRecorder through the 3-D
// primitive and shape calls; later draws reuse that recording and recolour it when it depends on a
// draw colour that has changed. An id is an index into s_models, and a destroyed model leaves a
// null slot, so the other ids stay valid. The table owns the models, and each model owns its
// recordings.
std::vector<std::unique_ptr<Model3D>> s_models;

// A record's number as an integer held to lo..hi (a file may hold anything there, NaN included).
int32_t Whole(float value, float lo, float hi)
{
    // NaN is the one value unequal to itself, and it takes lo because clamping would let it
    // through to lround. With limits 3 and 128, 7.4 gives 7 and 200 gives 128.
    return value == value ? static_cast<int32_t>(std::lround(std::clamp(value, lo, hi))) : static_cast<int32_t>(lo);
}

// Replays one record through the 3-D primitives and shapes; true when it takes the draw colour.
bool Replay(const Model3DRecord& r, int64_t texture)
{
    const float* v = r.values;
    // A colour slot holds the bits of an integer, not a number, so it is unpacked rather than
    // converted.
    auto colour = [&](int32_t slot) { return static_cast<uint32_t>(Model3D_UnpackColour(v[slot])); };
    switch (r.kind) {
    case 0:
        // The primitive kind comes from the record and is held to 0..7 before use.
        GR_3D_PrimitiveBegin(Whole(v[0], 0.0f, 7.0f), texture);
        return false;
    case 1:
        GR_3D_PrimitiveEnd();
        return false;
    case 2:
        GR_3D_Vertex(v[0], v[1], v[2]);
        return true;
    case 3:
        GR_3D_VertexColour(v[0], v[1], v[2], colour(3), v[4]);
        return false;
    case 4:
        GR_3D_VertexTexture(v[0], v[1], v[2], v[3], v[4]);
        return true;
    case 5:
        GR_3D_VertexTextureColour(v[0], v[1], v[2], v[3], v[4], colour(5), v[6]);
        return false;
    case 6:
        GR_3D_VertexNormal(v[0], v[1], v[2], v[3], v[4], v[5]);
        return true;
    case 7:
        GR_3D_VertexNormalColour(v[0], v[1], v[2], v[3], v[4], v[5], colour(6), v[7]);
        return false;
    case 8:
        GR_3D_VertexNormalTexture(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7]);
        return true;
    case 9:
        GR_3D_VertexNormalTextureColour(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], colour(8), v[9]);
        return false;
    default:
        break;
    }
    // Shapes: steps are numbers in the record, limited before they become integers.
    auto steps = [](float value) { return Whole(value, 3.0f, 128.0f); };
    switch (r.kind) {
    case 10:
        GR_3D_DrawBlock(v[0], v[1], v[2], v[3], v[4], v[5], texture, v[6], v[7]);
        return true;
    case 11:
        GR_3D_DrawCylinder(v[0], v[1], v[2], v[3], v[4], v[5], texture, v[6], v[7], v[8] >= 0.5f, steps(v[9]));
        return true;
    case 12:
        GR_3D_DrawCone(v[0], v[1], v[2], v[3], v[4], v[5], texture, v[6], v[7], v[8] >= 0.5f, steps(v[9]));
        return true;
    case 13:
        GR_3D_DrawEllipsoid(v[0], v[1], v[2], v[3], v[4], v[5], texture, v[6], v[7], steps(v[8]));
        return true;
    case 14:
        GR_3D_DrawWall(v[0], v[1], v[2], v[3], v[4], v[5], texture, v[6], v[7]);
        return true;
    case 15:
        GR_3D_DrawFloor(v[0], v[1], v[2], v[3], v[4], v[5], texture, v[6], v[7]);
        return true;
    default:
        return false;  // a kind no record has: skipped
    }
}

// Builds the recording of one texture by making it the current recording target while the records
// are replayed. The target that was active before is put back afterwards, so a recording already
// under way carries on.
GraphicsRecorder* Record(Model3D& model, int64_t texture)
{
    model.recordings.push_back(std::make_unique<GraphicsRecorder>(texture));
    // The pointer stays good when the vector grows, since the vector moves only the owning
    // pointers and not the recorder itself.
    GraphicsRecorder* recording = model.recordings.back().get();
    GraphicsRecorder* outer = GR_3D_GetRecording();
    GR_3D_SetRecording(recording);
    bool drawColour = false;
    // Replay stands first in the || so that it runs for each record; the other way round,
    // replaying would stop after the first record that takes the draw colour.
    for (const Model3DRecord& record : model.records)
        drawColour = Replay(record, texture) || drawColour;
    GR_3D_PrimitiveBegin(0, -1);  // a begin the records left open takes no more vertices
    GR_3D_SetRecording(outer);
    // Marker 0 says the draw colour plays no part, and Model3D_Draw then never recolours;
    // otherwise the marker is the colour word in force while recording.
    recording->SetMarker(drawColour ? GR_3D_DrawColourWord() : 0);
    return recording;
}

}  // namespace

// The index of the packed colour within a record's values, or -1 for kinds without one. It has to
// agree with the slots Replay unpacks, for example slot 6 for kind 7, after three position and
// three normal values.
int32_t Model3D_ColourSlot(int32_t kind)
{
    switch (kind) {
    case 3:
        return 3;
    case 5:
        return 5;
    case 7:
        return 6;
    case 9:
        return 8;
    default:
        return -1;
    }
}

// Copies the bits without converting the value: colour 255 becomes the float whose bits are
// 0x000000FF, not 255.0f. Model3D_UnpackColour reverses this exactly, where a conversion could
// round large colour words.
float Model3D_PackColour(int32_t colour)
{
    float slot;
    std::memcpy(&slot, &colour, sizeof slot);
    return slot;
}

int32_t Model3D_UnpackColour(float slot)
{
    int32_t colour;
    std::memcpy(&colour, &slot, sizeof colour);
    return colour;
}

int32_t Model3D_Create()
{
    // The lowest empty slot is reused first: with models 0, 1 and 2, destroying 1 makes the next
    // create return 1. An id kept after its model was destroyed can therefore name a newer model.
    const auto empty = std::find(s_models.begin(), s_models.end(), nullptr);
    if (empty != s_models.end()) {
        *empty = std::make_unique<Model3D>();
        return static_cast<int32_t>(empty - s_models.begin());
    }
    if (s_models.size() == s_models.capacity())
        s_models.reserve(s_models.size() + 16);
    s_models.push_back(std::make_unique<Model3D>());
    return static_cast<int32_t>(s_models.size() - 1);
}

bool Model3D_Exists(int32_t id)
{
    return Model3D_Get(id) != nullptr;
}

Model3D* Model3D_Get(int32_t id)
{
    if (id < 0 || static_cast<size_t>(id) >= s_models.size())
        return nullptr;
    return s_models[static_cast<size_t>(id)].get();
}

void Model3D_Destroy(int32_t id)
{
    // The existence check also covers negative and too large ids, so the index below is in range.
    if (Model3D_Exists(id))
        s_models[static_cast<size_t>(id)].reset();
}

void Model3D_Clear(int32_t id)
{
    Model3D* model = Model3D_Get(id);
    if (model == nullptr)
        return;
    model->records.clear();
    // The recordings were made from the old records and would still be drawn if they stayed.
    model->recordings.clear();
}

void Model3D_FreeAll()
{
    s_models.clear();
    s_models.shrink_to_fit();
}

bool Model3D_AddRecord(int32_t id, int32_t kind, const float* values, int32_t count)
{
    Model3D* model = Model3D_Get(id);
    if (model == nullptr)
        return false;
    Model3DRecord record;
    record.kind = kind;
    // At most 10 values are copied, the size of a record; a count of 0 or less copies none.
    for (int32_t i = 0; i < std::min(count, 10); ++i)
        record.values[i] = values[i];
    model->records.push_back(record);
    return true;
}

void Model3D_Draw(int32_t id, float x, float y, float z, int64_t texture)
{
    Model3D* model = Model3D_Get(id);
    if (model == nullptr)
        return;
    GR_TextureMapping mapping;
    if (!mapping.Set(texture)) {
        Error_ShowAction("Illegal texture supplied.", true);
        return;
    }
    GraphicsRecorder* recording = nullptr;
    for (const auto& r : model->recordings) {
        // At most one recording matches, because a new one is made only when this search finds
        // none.
        if (r->Texture() == texture)
            recording = r.get();
    }
    if (recording == nullptr)
        recording = Record(*model, texture);
    else if (recording->Marker() != 0 && recording->Marker() != GR_3D_DrawColourWord())
        recording->Recolour(GR_3D_DrawColourWord());
    // The model moves by (x, y, z) before the world transform acts.
    Matrix4 world;
    // The current world matrix is saved here and put back after the draw, so the offset affects
    // this model alone.
    Graphics::GetMatrix(2, world.m);
    Matrix4 offset = Matrix4::Identity();
    offset.At(3, 0) = x;
    offset.At(3, 1) = y;
    offset.At(3, 2) = z;
    // The translation sits in row 3 and the offset is the left factor, so a vertex is moved first
    // and then transformed by the world matrix.
    Graphics::SetMatrix(2, Matrix4::Multiply(offset, world).m);
    recording->Draw(mapping.Device());
    Graphics::SetMatrix(2, world.m);
}
