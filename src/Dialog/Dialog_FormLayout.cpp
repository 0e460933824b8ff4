#include "Dialog/Dialog_FormLayout.h"

#include <algorithm>

namespace {

constexpr float kFormWidth = 440.0f;
constexpr float kFormMinWidth = 240.0f;
constexpr float kChooserWidth = 600.0f;
constexpr float kChooserListRows = 12.0f;

bool IsChooser(DialogKind kind)
{
    return kind == DialogKind::Open || kind == DialogKind::Save;
}

// Rows of edit fields (a login has a label row above each of its two fields).
float FieldRows(DialogKind kind)
{
    switch (kind) {
    case DialogKind::Input:
        return 1;
    case DialogKind::Login:
        return 4;
    case DialogKind::Open:
    case DialogKind::Save:
        return 2 + kChooserListRows;  // path field, filter list, the folder's entries
    default:
        return 0;
    }
}

}  // namespace

int32_t DialogForm_CountLines(std::string_view prompt, float width, DialogMeasureText measure, void* user)
{
    int32_t lines = 0;
    size_t start = 0;
    while (true) {
        const size_t end = prompt.find_first_of("\r\n", start);
        const std::string_view piece = prompt.substr(start, end == std::string_view::npos ? end : end - start);
        const float pieceWidth = measure != nullptr ? measure(piece, user) : 0.0f;
        const float wraps = width > 0 ? pieceWidth / width : 0.0f;
        // Bounded so a hostile text of one huge line cannot overflow the count.
        lines += static_cast<int32_t>(std::min(wraps, 100000.0f)) + 1;
        if (end == std::string_view::npos || lines > 1000000)
            break;
        start = end + 1;
        if (prompt[end] == '\r' && start < prompt.size() && prompt[start] == '\n')
            ++start;
    }
    return lines;
}

DialogFormLayout DialogForm_Layout(DialogKind kind, std::string_view prompt, const DialogFormMetrics& metrics,
                                   DialogMeasureText measure, void* user)
{
    DialogFormLayout layout;
    const float pad = metrics.padding;
    // A small window gets a narrower form, never narrower than its two buttons need.
    layout.width = std::min(IsChooser(kind) ? kChooserWidth : kFormWidth, std::max(metrics.maxWidth, kFormMinWidth));
    const float textWidth = layout.width - 2 * pad;
    // Choosers have no prompt; the login's texts are its field labels.
    const bool hasPrompt = !IsChooser(kind) && kind != DialogKind::Login;
    layout.promptLines = hasPrompt ? DialogForm_CountLines(prompt, textWidth, measure, user) : 0;

    const float fields = FieldRows(kind) * metrics.rowHeight;
    const float fixed = metrics.titleHeight + pad + (fields > 0 ? fields + pad : 0) + metrics.rowHeight + pad;
    const float wanted = static_cast<float>(layout.promptLines) * metrics.lineHeight;
    const float room = std::max(metrics.lineHeight, metrics.maxHeight - fixed - (hasPrompt ? pad : 0));
    layout.promptHeight = hasPrompt ? std::min(wanted, room) : 0;

    layout.promptTop = metrics.titleHeight + pad;
    layout.fieldsTop = layout.promptTop + (hasPrompt ? layout.promptHeight + pad : 0);
    layout.buttonsTop = layout.fieldsTop + (fields > 0 ? fields + pad : 0);
    layout.height = layout.buttonsTop + metrics.rowHeight + pad;
    return layout;
}
