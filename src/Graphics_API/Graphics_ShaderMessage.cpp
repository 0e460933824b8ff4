#include "Graphics_API/Graphics_ShaderMessage.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string_view>

#include "Support/Support_ShownText.h"

namespace {

constexpr const char* kError = "ERROR: ";

std::string Trimmed(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return std::string(text);
}

// The log's lines, one at a time.
class CLines {
public:
    explicit CLines(std::string_view text) : m_left(text) {}
    bool Next(std::string_view* line)
    {
        if (m_left.empty())
            return false;
        const size_t end = std::min(m_left.find('\n'), m_left.size());
        *line = m_left.substr(0, end);
        m_left.remove_prefix(std::min(end + 1, m_left.size()));
        return true;
    }

private:
    std::string_view m_left;
};

// "ERROR: 0:3: text" gives 3 and "text"; false for a line that names no place.
bool PlacedError(std::string_view line, int32_t* number, std::string* text)
{
    if (line.substr(0, std::strlen(kError)) != kError)
        return false;
    line.remove_prefix(std::strlen(kError));
    const size_t name = line.find(':');
    if (name == std::string_view::npos)
        return false;
    size_t at = name + 1;
    int64_t value = 0;
    while (at < line.size() && std::isdigit(static_cast<unsigned char>(line[at])) && value <= INT32_MAX)
        value = value * 10 + (line[at++] - '0');
    if (at == name + 1 || value < 1 || value > INT32_MAX || line.substr(at, 2) != ": ")
        return false;
    *number = static_cast<int32_t>(value);
    *text = Trimmed(line.substr(at + 2));
    return true;
}

bool NamePart(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// The column of the name a message quotes first ("'flaot4' : unknown variable") on the source's
// line: only where it is a name, stands once on that line, and is not what was expected instead
// (glslang's "';' : Expected" quotes what is missing); 0 otherwise.
int32_t QuotedColumn(const std::string& text, const std::string& source, int32_t line)
{
    const size_t close = text.find("' : ", 1);
    if (text.empty() || text[0] != '\'' || close == std::string::npos || text.compare(close + 4, 8, "Expected") == 0)
        return 0;
    const std::string name = text.substr(1, close - 1);
    for (const char c : name)
        if (!NamePart(c))
            return 0;
    CLines lines(source);
    std::string_view at;
    for (int32_t n = 0; n < line; ++n)
        if (!lines.Next(&at))
            return 0;
    if (name.empty())
        return 0;
    int32_t column = 0;
    for (size_t found = at.find(name); found != std::string_view::npos; found = at.find(name, found + 1)) {
        const bool whole = (found == 0 || !NamePart(at[found - 1])) &&
                           (found + name.size() == at.size() || !NamePart(at[found + name.size()]));
        if (!whole)
            continue;
        if (column != 0)
            return 0;  // twice on the line: which one is not known
        column = static_cast<int32_t>(found) + 1;
    }
    return column;
}

}  // namespace

const char* ShaderMessage_StageName(int32_t stage)
{
    return stage == 1 ? "fragment" : "vertex";
}

ShaderMessage ShaderMessage_FromLog(int32_t stage, const std::string& log, const std::string& source,
                                    const std::string& file)
{
    ShaderMessage message;
    message.stage = stage;
    message.file = file;
    CLines lines(log);
    std::string_view line, firstError, first;
    while (lines.Next(&line)) {
        if (PlacedError(line, &message.line, &message.text)) {
            message.column = QuotedColumn(message.text, source, message.line);
            return message;
        }
        if (firstError.empty() && line.substr(0, std::strlen(kError)) == kError)
            firstError = line.substr(std::strlen(kError));
        if (first.empty() && !Trimmed(line).empty())
            first = line;
    }
    if (log.find("Entry point not found") != std::string::npos)
        message.text = std::string("the ") + ShaderMessage_StageName(stage) + " stage needs a function `main`";
    else if (!firstError.empty())
        message.text = Trimmed(firstError);
    else
        message.text = first.empty() ? "it does not translate" : Trimmed(first);
    return message;
}

std::string ShaderMessage_Text(const ShaderMessage& message)
{
    // The file's name and the translator's text, which quotes the shader's own text, are shown
    // escaped; the translator's text whole.
    const std::string text = Support_ShownText(message.text, std::string::npos);
    if (message.line <= 0)
        return message.file.empty() ? text : text + " (" + Support_ShownText(message.file) + ")";
    std::string place = message.file.empty() ? std::string("the ") + ShaderMessage_StageName(message.stage) + " text"
                                             : Support_ShownText(message.file);
    place += ": line " + std::to_string(message.line);
    if (message.column > 0)
        place += ", column " + std::to_string(message.column);
    return place + ": " + text;
}
