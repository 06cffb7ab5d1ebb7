#pragma once

#include "documents/rtf_tokens.h"

#include <QString>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// The lists of an RTF file, as its list table defines them, and the labels of their items in the order they come.
class RtfLists {
public:
    /// Bytes of a font as text.
    using Decoder = std::function<QString(const std::string& bytes, int font)>;

    /// Reads the group of `\listtable` or `\listoverridetable` whose text, braces included, is `group`.
    void readTable(std::string_view group, const Decoder& decode);
    void readOverrides(std::string_view group);

    bool knows(int override) const { return overrides_.contains(override); }

    /// The label of the next item of a list at a level, from 0; it counts the item.
    QString nextLabel(int override, int level);

    /// The group of a level as the file wrote it, to be written back; empty when the file gave none.
    std::string levelRtf(int override, int level) const;

private:
    struct Level {
        int format = bulletFormat;
        int startAt = 1;
        QString text; ///< the label, whose characters below 9 stand for the numbers of those levels
        std::string rtf;
    };

    struct List {
        std::vector<Level> levels;
        std::vector<int> counts;
    };

    static constexpr int bulletFormat = 23;

    static Level readLevel(std::string_view group, const Decoder& decode);
    static QString number(int value, int format);

    std::map<int, List> lists_;    ///< by their `\listid`
    std::map<int, int> overrides_; ///< the `\listid` of each `\ls`
};

} // namespace tavrik
