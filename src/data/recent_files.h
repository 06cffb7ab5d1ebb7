/// The files opened last.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

struct RecentFile {
    std::string path;
    std::string date;       ///< "2024.03.05 14:07:09", local time.
    std::int64_t stamp = 0; ///< Packed time; later is larger.
};

constexpr std::size_t maxRecentFiles = 61;
inline std::vector<RecentFile> recentList;

/// Moves the path to the end of the list with the present time; the oldest entry makes room.
void addRecentFile(std::string_view path);
void removeRecentFile(std::string_view path);
/// Gives an entry the latest stamp there is, so that it never makes room for another.
void makeRecentFileSticky(std::string_view path);

/// The list as the setting "user.szRecentFiles" holds it, and back.
std::string recentFilesSetting();
void restoreRecentFiles(std::string_view setting);

} // namespace tavrik
