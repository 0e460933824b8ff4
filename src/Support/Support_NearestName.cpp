#include "Support/Support_NearestName.h"

#include <algorithm>
#include <utility>

size_t Support_EditDistance(const std::string& a, const std::string& b, size_t bound)
{
    // Every value past the bound is kept as `over`.
    const size_t over = bound < SIZE_MAX ? bound + 1 : SIZE_MAX;
    if (std::max(a.size(), b.size()) - std::min(a.size(), b.size()) > bound)
        return over;
    // Rows i - 2, i - 1 and i of the table; row i is worked out between columns i - bound and
    // i + bound only, the cells beside that band holding `over`.
    std::vector<size_t> before(b.size() + 1, over), previous(b.size() + 1, over), row(b.size() + 1, over);
    for (size_t j = 0; j <= std::min(b.size(), bound); ++j)
        previous[j] = j;
    for (size_t i = 1; i <= a.size(); ++i) {
        const size_t first = i > bound ? i - bound : 1;
        const size_t last = bound < b.size() - std::min(i, b.size()) ? i + bound : b.size();
        row[first - 1] = first == 1 && i <= bound ? i : over;
        size_t rowLeast = row[first - 1];
        for (size_t j = first; j <= last; ++j) {
            size_t cell = std::min({previous[j] + 1, row[j - 1] + 1, previous[j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1)});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                cell = std::min(cell, before[j - 2] + 1);
            row[j] = std::min(cell, over);
            rowLeast = std::min(rowLeast, row[j]);
        }
        if (last < b.size())
            row[last + 1] = over;
        // A path to the end passes every row, or skips one by a swap no cheaper than that row's
        // cell beside it: no row's least value is ever undercut.
        if (rowLeast > bound)
            return over;
        std::swap(before, previous);
        std::swap(previous, row);
    }
    return previous[b.size()];
}

std::string Support_NearestName(const std::string& name, const std::vector<std::string>& candidates)
{
    if (name.size() > kNearestNameMostBytes)
        return "";
    const size_t limit = std::max<size_t>(1, name.size() / 3);
    std::string best;
    size_t bestDistance = limit + 1;
    for (const std::string& candidate : candidates) {
        if (candidate == name || candidate.empty())
            continue;
        const size_t longer = std::max(candidate.size(), name.size());
        const size_t shorter = std::min(candidate.size(), name.size());
        if (longer - shorter >= bestDistance)
            continue;
        const size_t distance = Support_EditDistance(name, candidate, bestDistance - 1);
        if (distance < bestDistance) {
            best = candidate;
            bestDistance = distance;
        }
    }
    return best;
}
