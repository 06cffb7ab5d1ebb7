#include "data/recent_files.h"

#include "platform/text.h"

#include <QDateTime>
#include <fmt/format.h>

#include <algorithm>

namespace tavrik {
namespace {

void enter(RecentFile file)
{
    removeRecentFile(file.path);
    if (recentList.size() >= maxRecentFiles) {
        const auto isOlder = [](const RecentFile& a, const RecentFile& b) { return a.stamp < b.stamp; };
        recentList.erase(std::min_element(recentList.begin(), recentList.end(), isOlder));
    }
    recentList.push_back(std::move(file));
}

} // namespace

void addRecentFile(std::string_view path)
{
    const QDateTime now = QDateTime::currentDateTime();
    if (!path.empty())
        enter({replaceAll(path, "\\", "/"), now.toString("yyyy.MM.dd HH:mm:ss").toStdString(), packedTimeStamp()});
}

void removeRecentFile(std::string_view path)
{
    std::erase_if(recentList, [path = std::string(path)](const RecentFile& file) { return file.path == path; });
}

std::string recentFilesSetting()
{
    std::string setting;
    for (const RecentFile& file : recentList)
        setting += fmt::format("{},{}*{};\n", file.path, file.date, file.stamp);
    return setting;
}

void restoreRecentFiles(std::string_view setting)
{
    recentList.clear();
    for (const std::string_view line : splitLines(setting)) {
        // The path may hold the separators, so the entry is read from its end.
        const std::string_view entry = trimRight(line, "; ");
        const std::size_t star = entry.rfind('*');
        const std::size_t comma = entry.rfind(',', star);
        if (star == std::string_view::npos || comma == std::string_view::npos)
            continue;
        enter({std::string(entry.substr(0, comma)), std::string(entry.substr(comma + 1, star - comma - 1)),
               parseInt(entry.substr(star + 1)).value_or(0)});
    }
}

} // namespace tavrik
