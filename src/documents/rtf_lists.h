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
    /// The number formats of `\levelnfc` that have a name here.
    enum class NumberFormat { Arabic = 0, UpperRoman = 1, LowerRoman = 2, UpperLetter = 3, LowerLetter = 4 };

    /// A number as a level of that format shows it; bullets and levels without a number show none.
    static QString number(int value, int format);

    /// Bytes of a font as text.
    using Decoder = std::function<QString(const std::string& bytes, int font)>;

    /// Reads the group of `\listtable` or `\listoverridetable` whose text, braces included, is `group`.
    void readTable(std::string_view group, const Decoder& decode);
    void readOverrides(std::string_view group);

    bool knows(int override) const { return overrides_.contains(override); }

    /// Reads the group of an old-style `\pn` paragraph numbering, whose text, braces included, is `group`, as a list
    /// of one level, and gives the number that stands for it as an `\ls` would. The same group again, as a writer
    /// gives it to each item, goes on with the same list.
    int readOldStyle(std::string_view group, const Decoder& decode);
    /// Whether the number stands for an old-style numbering.
    static bool isOldStyle(int override) { return override > firstOldStyle; }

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
    /// The numbers of old-style numberings lie above those that files give their lists, and below 32768, which every
    /// reader takes.
    static constexpr int firstOldStyle = 30'000;
    static constexpr int lastOldStyle = 32'767;

    static Level readLevel(std::string_view group, const Decoder& decode);

    std::map<int, List> lists_;    ///< by their `\listid`
    std::map<int, int> overrides_; ///< the `\listid` of each `\ls`
    std::string lastOldStyle_;     ///< the group of the last old-style numbering
    int oldStyleCount_ = 0;
};

} // namespace tavrik
