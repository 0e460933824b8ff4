// The model text file: "100", the record count, then one line a record of the kind and ten
// numbers. Reading trusts nothing: the count never sizes anything, and records stop at the end.
#include "Graphics/Graphics_Model3D.h"

#include "LoadSave/LoadSave.h"
#include "Platform/MemoryManager.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Lines end at CR, LF or NUL; empty lines are skipped. False at the end of the text.
bool NextLine(const char* text, size_t size, size_t* position, std::string* line)
{
    size_t p = *position;
    while (p < size && (text[p] == '\r' || text[p] == '\n' || text[p] == '\0'))
        ++p;
    if (p >= size) {
        *position = p;
        return false;
    }
    const size_t start = p;
    while (p < size && text[p] != '\r' && text[p] != '\n' && text[p] != '\0')
        ++p;
    line->assign(text + start, p - start);
    *position = p;
    return true;
}

Model3DRecord ParseRecord(const std::string& line)
{
    Model3DRecord record;
    float* v = record.values;
    // Numbers a line leaves out stay 0.
    std::sscanf(line.c_str(), "%d %f %f %f %f %f %f %f %f %f %f", &record.kind, &v[0], &v[1], &v[2], &v[3], &v[4],
                &v[5], &v[6], &v[7], &v[8], &v[9]);
    const int32_t colour = Model3D_ColourSlot(record.kind);
    if (colour >= 0) {
        // Truncated to an integer; numbers beyond 32 bits keep their limit.
        const double read = v[colour];
        const double limited = read >= 2147483647.0 ? 2147483647.0 : read <= -2147483648.0 ? -2147483648.0 : read;
        v[colour] = Model3D_PackColour(read == read ? static_cast<int32_t>(limited) : 0);
    }
    return record;
}

}  // namespace

std::string Model3D_SaveText(const Model3D& model)
{
    std::string text = "100\r\n" + std::to_string(model.records.size()) + "\r\n";
    char number[64];
    for (const Model3DRecord& record : model.records) {
        text += std::to_string(record.kind);
        const int32_t colour = Model3D_ColourSlot(record.kind);
        for (int32_t i = 0; i < 10; ++i) {
            const double value =
                i == colour ? static_cast<double>(Model3D_UnpackColour(record.values[i])) : record.values[i];
            std::snprintf(number, sizeof number, " %10.4f", value);
            text += number;
        }
        text += "\r\n";
    }
    return text;
}

bool Model3D_Save(int32_t id, const char* name)
{
    const Model3D* model = Model3D_Get(id);
    if (model == nullptr || name == nullptr)
        return false;
    const std::string text = Model3D_SaveText(*model);
    return LoadSave_WriteSaveFile(name, text.data(), text.size());
}

bool Model3D_LoadText(int32_t id, const char* text, size_t size)
{
    Model3D_Clear(id);
    Model3D* model = Model3D_Get(id);
    if (model == nullptr || text == nullptr)
        return false;
    size_t position = 0;
    std::string line;
    if (!NextLine(text, size, &position, &line) || line != "100")
        return false;
    if (!NextLine(text, size, &position, &line))
        return true;
    const long announced = std::strtol(line.c_str(), nullptr, 10);
    for (long i = 0; i < announced && NextLine(text, size, &position, &line); ++i)
        model->records.push_back(ParseRecord(line));
    return true;
}

bool Model3D_Load(int32_t id, const char* name)
{
    Model3D_Clear(id);
    if (!Model3D_Exists(id) || name == nullptr)
        return false;
    size_t size = 0;
    void* data = LoadSave_ReadSaveOrBundleFile(name, &size);
    if (data == nullptr)
        return false;
    const bool loaded = Model3D_LoadText(id, static_cast<const char*>(data), size);
    MEM_FREE(data);
    return loaded;
}
