// Reading the vector payload. Every count is checked against the bytes left before anything is
// allocated for it.
#include <cmath>
#include <cstring>

#include "Sprite/Sprite_Vector.h"

namespace {

constexpr float kTwips = 0.05f;          // coordinates are stored in twentieths of a pixel
// A mesh may have this many vertices because its highest index is then 65535, the largest a
// uint16_t holds.
constexpr uint32_t kMaxIndexed = 65536;  // 16-bit indices

// Reads the payload front to back without owning it. Every advance follows a check against Left(),
// so m_at never passes m_length and the subtraction in Left() cannot wrap.
class CPayloadCursor {
public:
    CPayloadCursor(const uint8_t* data, size_t length) : m_data(data), m_length(length) {}

    uint64_t Left() const { return m_length - m_at; }
    bool U32(uint32_t* value)
    {
        if (Left() < 4)
            return false;
        // Copied, not read through a cast pointer, because the position need not be aligned.
        std::memcpy(value, m_data + m_at, 4);
        m_at += 4;
        return true;
    }
    bool I32(int32_t* value)
    {
        uint32_t word;
        if (!U32(&word))
            return false;
        *value = static_cast<int32_t>(word);
        return true;
    }
    bool F32(float* value)
    {
        uint32_t word;
        if (!U32(&word))
            return false;
        std::memcpy(value, &word, 4);
        return true;
    }
    bool Floats(float* values, int count, float scale = 1)
    {
        for (int i = 0; i < count; ++i) {
            if (!F32(&values[i]))
                return false;
            values[i] *= scale;
        }
        return true;
    }
    // A colour stored as bytes red, green, blue, alpha, as an ARGB word.
    bool Colour(uint32_t* argb)
    {
        if (Left() < 4)
            return false;
        // For example, the bytes 0x10, 0x20, 0x30, 0xFF give 0xFF102030.
        const uint8_t* p = m_data + m_at;
        *argb = static_cast<uint32_t>(p[3]) << 24 | static_cast<uint32_t>(p[0]) << 16 |
                static_cast<uint32_t>(p[1]) << 8 | p[2];
        m_at += 4;
        return true;
    }
    bool Skip(uint64_t bytes)
    {
        if (Left() < bytes)
            return false;
        m_at += bytes;
        return true;
    }
    // Hands out a pointer into the payload, not a copy. It is set even when the bytes do not fit
    // and must not be used then.
    bool Bytes(uint64_t bytes, const uint8_t** at)
    {
        *at = m_data + m_at;
        return Skip(bytes);
    }
    // A count of elements of at least `minBytes` each that can still fit.
    bool Count(uint32_t* count, uint64_t minBytes)
    {
        // Dividing the bytes left, rather than multiplying the count, avoids overflow. With 20
        // bytes left and 8 per element, a count of 2 passes and 3 fails.
        return U32(count) && (minBytes == 0 || *count <= Left() / minBytes);
    }

private:
    const uint8_t* m_data;
    uint64_t m_length;
    uint64_t m_at = 0;
};

// Rounds up to a multiple of four: 5 gives 8, and 8 stays 8. The 64-bit type keeps a length near
// the 32-bit maximum from wrapping when 3 is added.
uint64_t Padded(uint64_t length)
{
    return (length + 3) / 4 * 4;
}

// Walks the payload in stored order: JPEG tables, items, frames, masks. Each reader must consume
// exactly its own bytes, or everything after it is misread. A reader that returns false has set
// `reason`, and the whole parse ends there.
class CVectorParser {
public:
    CVectorParser(const uint8_t* data, size_t length, CVectorSprite* out) : m_in(data, length), m_out(out) {}

    const char* reason = "";

    bool Parse()
    {
        uint32_t tables = 0;
        if (!m_in.U32(&tables) || !m_in.Bytes(tables, &m_out->jpegTables) || !m_in.Skip(Padded(tables) - tables))
            return Fail("the JPEG tables do not fit");
        m_out->jpegTablesLength = tables;
        uint32_t count = 0;
        if (!m_in.Count(&count, 8))
            return Fail("the item count does not fit");
        m_out->items.resize(count);
        // A member rather than a local, because FindEarlierItem needs it to tell which items are
        // already read.
        for (m_current = 0; m_current < count; ++m_current) {
            if (!ReadItem(m_out->items[m_current]))
                return false;
        }
        // Frames come first: their header holds the mask count and size that ReadMasks uses.
        return ReadFrames() && ReadMasks();
    }

private:
    // Returns false so that callers can write `return Fail(...)` or `read || Fail(...)`. The text
    // must outlive the parser, as string literals do.
    bool Fail(const char* why)
    {
        reason = why;
        return false;
    }

    bool ReadItem(VectorItem& item)
    {
        if (!m_in.U32(&item.kind) || !m_in.U32(&item.id))
            return Fail("an item header does not fit");
        if (item.kind == kItemShape)
            return ReadShape(item);
        if (item.kind == kItemBitmap)
            return ReadBitmap(item.bitmap);
        return true;
    }

    bool ReadShape(VectorItem& item)
    {
        uint32_t subShapes = 0;
        if (!m_in.Skip(16) || !m_in.Count(&subShapes, 12))
            return Fail("a shape header does not fit");
        item.subShapes.resize(subShapes);
        for (VectorSubShape& sub : item.subShapes) {
            uint32_t fills = 0, colours = 0, meshes = 0;
            // The least each element takes is 4 bytes for a fill's type, 4 for a colour and 32 for
            // a mesh header. In 32 bits, a count of 0x40000000 times 4 would wrap to 0 and pass.
            if (!m_in.U32(&fills) || !m_in.U32(&colours) || !m_in.U32(&meshes) ||
                static_cast<uint64_t>(fills) * 4 + static_cast<uint64_t>(colours) * 4 +
                        static_cast<uint64_t>(meshes) * 32 >
                    m_in.Left())
                return Fail("a sub-shape's counts do not fit");
            sub.fills.resize(fills);
            for (VectorFillStyle& fill : sub.fills) {
                if (!ReadFill(fill))
                    return false;
            }
            sub.lineColours.resize(colours);
            for (uint32_t& colour : sub.lineColours) {
                if (!m_in.Colour(&colour))
                    return Fail("a line colour does not fit");
            }
            for (uint32_t i = 0; i < meshes; ++i) {
                VectorMesh mesh;
                bool sound = true;
                if (!ReadMesh(mesh, &sound))
                    return false;
                // An unsound mesh is dropped alone. Its bytes have all been read, so the next mesh
                // still starts at the right place.
                if (sound)
                    sub.meshes.push_back(std::move(mesh));
            }
        }
        return true;
    }

    bool ReadFill(VectorFillStyle& fill)
    {
        if (!m_in.U32(&fill.type))
            return Fail("a fill style does not fit");
        if (fill.type == kFillSolid)
            return m_in.Colour(&fill.colour) || Fail("a solid fill does not fit");
        if (fill.type == kFillGradient) {
            uint32_t stops = 0;
            if (!m_in.U32(&fill.gradientKind) || !m_in.Floats(fill.matrix, 6) || !m_in.Skip(12) ||
                !m_in.Count(&stops, 8))
                return Fail("a gradient fill does not fit");
            fill.stops.resize(stops);
            for (VectorGradientStop& stop : fill.stops) {
                uint32_t ratio = 0;
                if (!m_in.U32(&ratio) || !m_in.Colour(&stop.colour))
                    return Fail("a gradient stop does not fit");
                // Clamped before narrowing, since a plain cast would turn 256 into 0.
                stop.ratio = static_cast<uint8_t>(ratio > 255 ? 255 : ratio);
            }
            return true;
        }
        if (fill.type == kFillBitmap) {
            uint32_t id = 0;
            if (!m_in.U32(&fill.bitmapFlags) || !m_in.U32(&id) || !m_in.Floats(fill.matrix, 6) || !m_in.Skip(12))
                return Fail("a bitmap fill does not fit");
            fill.bitmapItem = FindEarlierItem(id);
        }
        return true;
    }

    // The index of an item read before this one with that id, -1 when none.
    int32_t FindEarlierItem(uint32_t id) const
    {
        // Stops before the item being read, as later ones are not filled yet. Of several items
        // with the same id, the first wins.
        for (size_t i = 0; i < m_current; ++i) {
            if (m_out->items[i].id == id)
                return static_cast<int32_t>(i);
        }
        return -1;
    }

    // An index at or past `limit` clears *sound, but reading goes on so that the cursor ends
    // behind the array. *sound is never set to true here, so one flag gathers the results of
    // several calls.
    bool ReadIndices(std::vector<uint16_t>& out, uint32_t groups, int per, uint32_t limit, bool* sound)
    {
        out.resize(static_cast<size_t>(groups) * static_cast<size_t>(per));
        for (uint16_t& index : out) {
            uint32_t word = 0;
            if (!m_in.U32(&word))
                return Fail("mesh indices do not fit");
            if (word >= limit)
                *sound = false;
            index = static_cast<uint16_t>(word);
        }
        return true;
    }

    bool ReadVertices(std::vector<float>& out, uint32_t count)
    {
        out.resize(static_cast<size_t>(count) * 2);
        return m_in.Floats(out.data(), static_cast<int>(out.size()), kTwips) || Fail("mesh vertices do not fit");
    }

    // A mesh whose indices leave their vertices, or with more vertices than 16-bit indices reach,
    // is read past and marked unsound.
    bool ReadMesh(VectorMesh& mesh, bool* sound)
    {
        uint32_t v = 0, e = 0, tr = 0, lv = 0, lt = 0;
        if (!m_in.Skip(4) || !m_in.I32(&mesh.fillStyle) || !m_in.I32(&mesh.lineColour) || !m_in.U32(&v) ||
            !m_in.U32(&e) || !m_in.U32(&tr) || !m_in.U32(&lv) || !m_in.U32(&lt))
            return Fail("a mesh header does not fit");
        // A vertex is two floats, an edge two indices and a triangle three, 4 bytes apiece. So 4
        // vertices, 4 edges and 2 triangles without line data need 32 + 32 + 24 = 88 bytes.
        const uint64_t bytes = static_cast<uint64_t>(v) * 8 + static_cast<uint64_t>(e) * 8 +
                               static_cast<uint64_t>(tr) * 12 + static_cast<uint64_t>(lv) * 8 +
                               static_cast<uint64_t>(lt) * 12;
        if (bytes > m_in.Left())
            return Fail("a mesh does not fit");
        *sound = v <= kMaxIndexed && lv <= kMaxIndexed;
        // Edges and triangles index the first vertex array and line triangles the second, hence
        // the different limits.
        return ReadVertices(mesh.vertices, v) && ReadIndices(mesh.edges, e, 2, v, sound) &&
               ReadIndices(mesh.triangles, tr, 3, v, sound) && ReadVertices(mesh.lineVertices, lv) &&
               ReadIndices(mesh.lineTriangles, lt, 3, lv, sound);
    }

    bool ReadBitmap(VectorBitmap& bitmap)
    {
        if (!m_in.U32(&bitmap.format) || !m_in.U32(&bitmap.width) || !m_in.U32(&bitmap.height) ||
            !m_in.U32(&bitmap.lengths[0]) || !m_in.U32(&bitmap.lengths[1]) || !m_in.U32(&bitmap.lengths[2]))
            return Fail("a bitmap header does not fit");
        uint64_t total = 0;
        for (int i = 0; i < 3; ++i) {
            total += bitmap.lengths[i];
            if (!m_in.Bytes(bitmap.lengths[i], &bitmap.blocks[i]))
                return Fail("a bitmap's blocks do not fit");
        }
        // The padding follows the three blocks together, not each one: lengths 5, 2 and 0 make 7,
        // so 1 byte is skipped.
        return m_in.Skip(Padded(total) - total) || Fail("a bitmap's padding does not fit");
    }

    bool ReadFrames()
    {
        uint32_t masks = 0, maskWidth = 0, maskHeight = 0;
        if (!m_in.Skip(4) || !m_in.Count(&m_out->frameCount, 20) || !m_in.Floats(m_out->bounds, 4, kTwips) ||
            !m_in.U32(&masks) || !m_in.U32(&maskWidth) || !m_in.U32(&maskHeight))
            return Fail("the frame header does not fit");
        // Both sizes are kept as int32_t, where a larger value would turn negative.
        if (maskWidth > INT32_MAX || maskHeight > INT32_MAX)
            return Fail("the mask size is out of range");
        m_out->maskWidth = static_cast<int32_t>(maskWidth);
        m_out->maskHeight = static_cast<int32_t>(maskHeight);
        m_maskCount = masks;
        m_out->frames.resize(m_out->frameCount);
        for (VectorFrame& frame : m_out->frames) {
            uint32_t instances = 0;
            // An instance takes 100 bytes: four words, 18 floats and 12 skipped bytes.
            if (!m_in.U32(&instances) || !m_in.Floats(frame.bounds, 4, kTwips) || instances > m_in.Left() / 100)
                return Fail("a frame does not fit");
            for (uint32_t i = 0; i < instances; ++i) {
                VectorInstance instance;
                uint32_t present = 0;
                if (!m_in.U32(&present) || !m_in.I32(&instance.item) || !m_in.I32(&instance.depth) ||
                    !m_in.I32(&instance.clipDepth) || !m_in.Floats(instance.colourMultiply, 4) ||
                    !m_in.Floats(instance.colourAdd, 4) || !m_in.Floats(instance.bounds, 4, kTwips) ||
                    !m_in.Floats(instance.matrix, 6) || !m_in.Skip(12))
                    return Fail("an instance does not fit");
                // Only these two matrix entries are scaled like coordinates; the other four keep
                // their stored values.
                instance.matrix[2] *= kTwips;
                instance.matrix[5] *= kTwips;
                // Instances that name no item are skipped with the absent ones.
                if (present != 0 && instance.item >= 0 && static_cast<size_t>(instance.item) < m_out->items.size())
                    frame.instances.push_back(instance);
            }
        }
        return true;
    }

    bool ReadMasks()
    {
        if (m_maskCount == 0)
            return true;
        if (m_maskCount > m_in.Left() / 4)
            return Fail("the masks do not fit");
        // Both sides are at most INT32_MAX, so the product fits 64 bits. A 64 by 64 mask has 4096
        // pixels and needs at least 32 bytes of runs.
        const uint64_t pixels = static_cast<uint64_t>(m_out->maskWidth) * static_cast<uint64_t>(m_out->maskHeight);
        m_out->masks.resize(m_maskCount);
        for (SpriteMask& mask : m_out->masks) {
            uint32_t length = 0;
            const uint8_t* runs = nullptr;
            if (!m_in.U32(&length) || !m_in.Bytes(length, &runs) || !m_in.Skip(Padded(length) - length))
                return Fail("a mask does not fit");
            // A run covers at most 128 pixels: fewer bytes cannot fill the mask.
            if (pixels > static_cast<uint64_t>(length) * 128)
                return Fail("a mask's runs cannot fill it");
            mask = SpriteMask_FromRuns(runs, length, m_out->maskWidth, m_out->maskHeight);
        }
        return true;
    }

    CPayloadCursor m_in;
    CVectorSprite* m_out;
    uint32_t m_maskCount = 0;
    size_t m_current = 0;  // the item being read
};

}  // namespace

// Starts from an empty sprite, so nothing of an earlier parse remains. After a failure *out may
// hold the parts read so far. The JPEG tables and bitmap blocks point into `data`, which must stay
// alive while they are used. `reason` may be null; on success it receives an empty string.
bool VectorSprite_Parse(const uint8_t* data, size_t length, CVectorSprite* out, const char** reason)
{
    *out = CVectorSprite{};
    CVectorParser parser(data, data != nullptr ? length : 0, out);
    const bool ok = data != nullptr && parser.Parse();
    if (reason != nullptr)
        *reason = data == nullptr ? "no payload" : parser.reason;
    return ok;
}
