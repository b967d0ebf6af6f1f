/*
 * Keeps lists of recent files and prepares them for display. Storage runs from the most recent
 * entry to the oldest, while the lists on show are sorted by file name, so a line number is not an
 * entry number. `history_sorted` translates between them for both `fdd_history_list` and `pick`,
 * and a line holds good only until the history next changes.
 */
#include "frontend/windows/logic/file_history.h"

#include <algorithm>
#include <numeric>

#include "support/path.h"
#include "support/sjis.h"

void history_promote(std::span<std::string> history, std::string path) {
    // The search leaves out the last entry, so a path that is not found ends up there and pushes
    // the oldest out. From A B C D, promoting C gives C A B D, and promoting E gives E A B C. The
    // history must have at least one place.
    const auto leaving = std::find_if(history.begin(), history.end() - 1, [&](const std::string& entry) {
        return sjis_equal_nocase(entry, path);
    });
    std::move_backward(history.begin(), leaving, leaving + 1);
    history.front() = std::move(path);
}

std::vector<size_t> history_sorted(std::span<const std::string> history) {
    std::vector<size_t> order(std::ranges::find(history, "") - history.begin());
    std::iota(order.begin(), order.end(), 0);
    std::ranges::stable_sort(order, [&](size_t a, size_t b) {
        return sjis_compare_nocase(path_file_name(history[a]), path_file_name(history[b])) < 0;
    });
    return order;
}

std::string toolwin_shorten_path(std::string_view path, const text_fits& fits) {
    const auto parent_of = [](std::string_view inner) {
        return path_cut_separator(path_cut_file_name(inner));
    };
    // For C:\games\old\disk.d88 the head is C:\games and the tail becomes ...\old\disk.d88. The
    // head then loses one character at a time until both fit; if it runs out, the tail is returned
    // even when too wide.
    const std::string head = parent_of(parent_of(path));
    if (fits(path) || path_file_name(head).empty()) return std::string(path);

    const std::string tail = "..." + std::string(path.substr(head.size()));
    std::string_view kept = head;
    while (!kept.empty() && !fits(std::string(kept) + tail)) kept = sjis_cut(kept, kept.size() - 1);
    return std::string(kept) + tail;
}

void fdd_history::add(std::string_view path) {
    // Only the mark is cleared; the names stay in the history.
    if (path.empty()) return inserted.reset();
    history_promote(names, std::string(path));
    inserted = 0;
}

std::optional<std::string> fdd_history::pick(size_t line) {
    const std::vector<size_t> order = history_sorted(names);
    if (line >= order.size()) return {};
    // The order of the names is left alone, so the lines on show remain valid. A line past the end
    // changes nothing.
    inserted = order[line];
    return names[*inserted];
}

fdd_list fdd_history_list(const fdd_history& history, const text_fits& fits) {
    const auto is_beside_inserted = [&](std::string_view path) {
        return history.inserted && sjis_equal_nocase(path_cut_file_name(path),
                                                     path_cut_file_name(history.names[*history.inserted]));
    };
    fdd_list list;
    for (const size_t entry : history_sorted(history.names)) {
        const std::string& path = history.names[entry];
        // Taken before the line is added, so the size is the number this line will get. An empty
        // `inserted` equals no entry.
        if (entry == history.inserted) list.selected = list.lines.size();
        list.lines.push_back(is_beside_inserted(path) ? std::string(path_file_name(path))
                                                      : toolwin_shorten_path(path, fits));
    }
    return list;
}
