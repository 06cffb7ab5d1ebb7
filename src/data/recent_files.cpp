#include "data/recent_files.h"

#include "platform/text.h"

#include <QDateTime>
#include <fmt/format.h>

#include <algorithm>

namespace tavrik {
namespace {

constexpr std::int64_t stickyStamp = 0xFFFFFFFF;

/// Years since 2015, month, day, hour, minute and second, in 6, 4, 5, 5, 6 and 6 bits.
std::int64_t packedTime(const QDateTime& when)
{
    const QDate day = when.date();
    const QTime time = when.time();
    return std::int64_t{day.year() - 2015} << 26 | day.month() << 22 | day.day() << 17 | time.hour() << 12 |
           time.minute() << 6 | time.second();
}

void enter(RecentFile file)
{
    for (const RecentFile& known : recentList) {
        if (known.path == file.path && known.stamp == stickyStamp)
            file.stamp = stickyStamp;
    }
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
        enter({replaceAll(path, "\\", "/"), now.toString("yyyy.MM.dd HH:mm:ss").toStdString(), packedTime(now)});
}

void removeRecentFile(std::string_view path)
{
    std::erase_if(recentList, [path = std::string(path)](const RecentFile& file) { return file.path == path; });
}

void makeRecentFileSticky(std::string_view path)
{
    for (RecentFile& file : recentList) {
        if (file.path == path)
            file.stamp = stickyStamp;
    }
}

std::string recentFilesSetting()
{
    // Every entry ends its line, so that a list of one is read by lines too and a path holding ";/" stays whole.
    std::string setting;
    for (const RecentFile& file : recentList)
        setting += fmt::format("{},{}*{};\n", file.path, file.date, file.stamp);
    return setting;
}

void restoreRecentFiles(std::string_view setting)
{
    recentList.clear();
    // A path may hold the separators, so an entry runs up to the first ";" after a stamp, and is read from its end.
    std::string entry;
    for (const std::string_view piece : splitItems(setting, ';')) {
        if (trimLeft(piece).starts_with('/'))
            entry.clear(); // what went before was damaged
        entry += entry.empty() ? std::string(trimLeft(piece)) : ";" + std::string(piece);
        const std::size_t star = entry.rfind('*');
        const std::size_t comma = entry.rfind(',', star);
        const auto stamp = parseInt(entry.substr(star + 1));
        if (star == std::string::npos || comma == std::string::npos || !stamp)
            continue;
        enter({entry.substr(0, comma), entry.substr(comma + 1, star - comma - 1), *stamp});
        entry.clear();
    }
}

} // namespace tavrik
