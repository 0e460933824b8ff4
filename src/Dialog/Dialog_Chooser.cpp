// The file choosers: a form of kind Open or Save, run modally through the forms' half.
#include "Dialog/Dialog_Chooser.h"

#include <filesystem>
#include <string_view>
#include <vector>

#include "Dialog/Dialog_Answer.h"
#include "Dialog/Dialog_FileChooser.h"
#include "Dialog/Dialog_InputQuery.h"

namespace {

// Fills a modal form from the arguments, runs it and turns the outcome into a path or nothing.
// Null strings become empty ones here, and the two public choosers differ only in the kind they
// pass.
std::optional<std::string> RunChooser(DialogKind kind, const char* filter, const char* name, const char* folder,
                                      const char* title)
{
    DialogTurn turn;
    DialogForm& form = turn.form;
    form.kind = kind;
    if (title != nullptr && *title != '\0')
        form.caption = title;
    else
        form.caption = kind == DialogKind::Open ? "Open" : "Save As";
    form.text = name != nullptr ? name : "";
    form.filter = filter != nullptr ? filter : "";
    form.folder = folder != nullptr ? folder : "";
    // The raw pointer goes in, null included: Dialog_DefaultExtension answers "" for it.
    if (kind == DialogKind::Save)
        form.defaultExtension = Dialog_DefaultExtension(filter);
    // Whatever the form does with the current folder, the game keeps its own.
    std::error_code error;
    // When this query fails, `error` stays set and the restore after the form is skipped, as there
    // is no folder to go back to.
    const std::filesystem::path current = std::filesystem::current_path(error);
    const DialogButton answer = Dialog_RunModalForm(&turn);
    if (!error)
        std::filesystem::current_path(current, error);
    // OK with an empty path counts as a cancel, so a returned path is never empty.
    if (answer != DialogButton::Ok || form.text.empty())
        return std::nullopt;
    return form.text;
}

}  // namespace

std::string Dialog_DefaultExtension(const char* filter)
{
    if (filter == nullptr)
        return std::string();
    // The first pair's pattern; of several globs ("*.png;*.jpg") the first.
    const std::vector<DialogFilterEntry> entries = DialogFilter_Parse(filter);
    // DialogFilter_Parse returns at least one entry, so front() exists even for an empty filter.
    // The view points into `entries`, so the result must be copied out before that vector goes.
    std::string_view pattern = entries.front().pattern;
    pattern = pattern.substr(0, pattern.find(';'));
    const size_t dot = pattern.find('.');
    if (dot == std::string_view::npos)
        return std::string();
    // The first dot decides: "*.tar.gz" gives "tar.gz".
    const std::string_view extension = pattern.substr(dot + 1);
    if (extension.empty() || extension.find_first_of("*?") != std::string_view::npos)
        return std::string();
    return std::string(extension);
}

std::optional<std::string> Dialog_GetOpenFileName(const char* filter, const char* name, const char* folder,
                                                  const char* title)
{
    return RunChooser(DialogKind::Open, filter, name, folder, title);
}

std::optional<std::string> Dialog_GetSaveFileName(const char* filter, const char* name, const char* folder,
                                                  const char* title)
{
    return RunChooser(DialogKind::Save, filter, name, folder, title);
}
