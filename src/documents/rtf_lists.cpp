/*
 * Turns the list definitions of an RTF file into item labels, and keeps the RTF of each level for
 * the save. An `\ls` number leads through overrides_ to a `\listid`, and that through lists_ to
 * the levels and their running counts. Old-style numberings become lists of one level under
 * numbers of their own, so that they are looked up the same way. Definitions have to be read
 * before labels are asked for, and nextLabel changes the counts, so it is called once for an item,
 * in the order of the text.
 */
#include "documents/rtf_lists.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <limits>

namespace tavrik {

namespace {

using Type = RtfToken::Type;

constexpr int noNumberFormat = 255;
/// A list has at most nine levels.
constexpr int mostLevels = 9;
/// What a list may count to; a file's start number is no larger.
constexpr int largestCount = 1'000'000;

/// The groups that open inside `group`, each with its text, at the depth just below it.
template <typename Visit>
void forEachInnerGroup(std::string_view group, std::string_view word, Visit visit)
{
    // The brace of `group` itself makes depth 1, so its own first word never matches; the words of
    // groups inside it stand at depth 2 or more.
    RtfTokenizer tokens(group);
    int depth = 0;
    std::size_t start = 0;
    for (RtfToken token = tokens.next(); token.type != Type::End; token = tokens.next()) {
        if (token.type == Type::Open) {
            ++depth;
            // The tokenizer already stands behind the brace, and the visitor's text has to include
            // it.
            start = tokens.offset() - 1;
        } else if (token.type == Type::Close) {
            --depth;
        } else if (token.type == Type::Word && token.text == word && depth >= 2) {
            // This reads past the closing brace, so no Close token will come for the group, and
            // the depth is lowered by hand below.
            tokens.skipGroup();
            visit(group.substr(start, tokens.offset() - start));
            --depth;
        }
    }
}

// Takes the largest step that still fits until nothing is left: 1994 gives m, cm, xc and iv. The
// last step is 1, so one is found for whatever is left. Values outside 1 to 3999 are brought to
// the nearer end, so 0 shows as "i".
QString roman(int value)
{
    constexpr std::pair<int, std::string_view> romans[] = {
        {1000, "m"}, {900, "cm"}, {500, "d"}, {400, "cd"}, {100, "c"}, {90, "xc"}, {50, "l"},
        {40, "xl"},  {10, "x"},   {9, "ix"},  {5, "v"},    {4, "iv"},  {1, "i"}};
    std::string text;
    for (int left = std::clamp(value, 1, 3999); left > 0;) {
        const auto* step = std::ranges::find_if(romans, [&](const auto& entry) { return entry.first <= left; });
        text += step->second;
        left -= step->first;
    }
    return QString::fromStdString(text);
}

// After z the letter is repeated, not combined: 26 is "z", 27 is "aa" and 28 is "bb". The repeats
// stop at 26, so that a large count cannot make a label of thousands of letters.
QString letters(int value)
{
    constexpr int alphabet = 26;
    const int count = (std::max(value, 1) - 1) / alphabet + 1;
    return QString(std::min(count, alphabet), QChar(u'a' + (std::max(value, 1) - 1) % alphabet));
}

} // namespace

QString RtfLists::number(int value, int format)
{
    // The format comes from the file and may be a number without a name here; it then matches no
    // case and is settled after the switch.
    switch (NumberFormat(format)) {
    case NumberFormat::UpperRoman:
        return roman(value).toUpper();
    case NumberFormat::LowerRoman:
        return roman(value);
    case NumberFormat::UpperLetter:
        return letters(value).toUpper();
    case NumberFormat::LowerLetter:
        return letters(value);
    case NumberFormat::Arabic:
        return QString::number(value);
    }
    // Bullets, levels of no number, and the formats of Asia, which are shown in Arabic figures.
    return format == bulletFormat || format == noNumberFormat ? QString() : QString::number(value);
}

RtfLists::Level RtfLists::readLevel(std::string_view group, const Decoder& decode)
{
    Level level;
    level.rtf = group;
    // The font is looked for in a pass of its own, since its word may come after the label, whose
    // bytes cannot be decoded without it. The last `\f` counts, and -1 stands for none.
    int font = -1;
    RtfTokenizer words(group);
    for (RtfToken token = words.next(); token.type != Type::End; token = words.next()) {
        if (token.type == Type::Word && token.text == "f" && token.number)
            font = *token.number;
    }
    RtfTokenizer tokens(group);
    int depth = 0;
    int textGroup = 0; ///< the depth of the group of the label, while it is read
    bool textDone = false;
    bool lengthRead = false;
    int fallbackLeft = 0;
    int fallbackLength = 1;
    std::string bytes;
    const auto flush = [&] {
        if (!bytes.empty())
            level.text += decode(std::exchange(bytes, {}), font);
    };
    for (RtfToken token = tokens.next(); token.type != Type::End; token = tokens.next()) {
        const bool inText = textGroup > 0 && !textDone;
        if (token.type == Type::Open) {
            ++depth;
        } else if (token.type == Type::Close) {
            // The depth is compared before it is lowered, so this is the brace that closes the
            // label's own group, not one inside it.
            if (depth-- == textGroup)
                textGroup = 0;
        } else if (token.type == Type::Word && token.text == "leveltext") {
            textGroup = depth;
        } else if (token.type == Type::Word && textGroup == 0) {
            if (token.text == "levelnfc" || token.text == "levelnfcn")
                level.format = token.number.value_or(0);
            else if (token.text == "levelstartat")
                level.startAt = std::clamp(token.number.value_or(1), 0, largestCount);
        } else if (inText && token.type == Type::Word) {
            if (token.text == "uc") {
                fallbackLength = std::max(token.number.value_or(1), 0);
            } else if (token.text == "u" && token.number && lengthRead) {
                flush();
                level.text += QChar(char16_t(*token.number));
                fallbackLeft = fallbackLength;
            }
        } else if (inText && (token.type == Type::Byte || token.type == Type::Text)) {
            const std::string read =
                token.type == Type::Byte ? std::string(1, char(*token.number)) : std::string(token.text);
            // The first character is the label's length, which is dropped, as the semicolon marks
            // the end. Characters below 9 stand for level numbers and go in undecoded:
            // `\'02\'00.;` leaves the character 0 and a full stop. Other bytes are gathered, since
            // a character may take two, and are flushed before each placeholder to keep the order.
            for (const char c : read) {
                if (textDone) {
                    break;
                } else if (fallbackLeft > 0) {
                    --fallbackLeft;
                } else if (!lengthRead) {
                    lengthRead = true;
                } else if (c == ';') {
                    flush();
                    textDone = true;
                } else if (static_cast<unsigned char>(c) < mostLevels) {
                    flush();
                    level.text += QChar(char16_t(c));
                } else {
                    bytes += c;
                }
            }
        }
    }
    // A label that no semicolon ended still has bytes waiting.
    flush();
    return level;
}

void RtfLists::readTable(std::string_view group, const Decoder& decode)
{
    forEachInnerGroup(group, "list", [&](std::string_view list) {
        // Levels beyond the ninth are dropped, as a label has placeholders for nine only.
        List read;
        forEachInnerGroup(list, "listlevel", [&](std::string_view level) {
            if (read.levels.size() < mostLevels)
                read.levels.push_back(readLevel(level, decode));
        });
        // The list's number comes after its levels.
        int id = 0;
        RtfTokenizer tokens(list);
        int depth = 0;
        for (RtfToken token = tokens.next(); token.type != Type::End; token = tokens.next()) {
            // Only a `\listid` directly in the list's group is its number, not one in a group
            // inside it. A list without one is filed under 0, and a later list of the same number
            // replaces the earlier.
            depth += int(token.type == Type::Open) - int(token.type == Type::Close);
            if (token.type == Type::Word && token.text == "listid" && depth == 1)
                id = token.number.value_or(0);
        }
        lists_[id] = std::move(read);
    });
}

void RtfLists::readOverrides(std::string_view group)
{
    forEachInnerGroup(group, "listoverride", [&](std::string_view entry) {
        int id = 0;
        int override = 0;
        RtfTokenizer tokens(entry);
        for (RtfToken token = tokens.next(); token.type != Type::End; token = tokens.next()) {
            if (token.type == Type::Word && token.text == "listid")
                id = token.number.value_or(0);
            else if (token.type == Type::Word && token.text == "ls")
                override = token.number.value_or(0);
        }
        // Several `\ls` numbers may name one list; they then share its counts, and their items are
        // numbered on together.
        overrides_[override] = id;
    });
}

QString RtfLists::nextLabel(int override, int level)
{
    const auto id = overrides_.find(override);
    if (id == overrides_.end())
        return {};
    // An id that the list table did not define gets an empty list here, which has no levels and so
    // gives no label.
    List& list = lists_[id->second];
    if (list.levels.empty())
        return {};
    // A level deeper than the list has takes its deepest one; the check above makes sure that
    // there is one.
    level = std::clamp(level, 0, int(list.levels.size()) - 1);
    list.counts.resize(list.levels.size(), 0);
    // An item starts the levels below it afresh. With two levels that start at 1, the labels run
    // 1, 1.1, 1.2, 2, 2.1.
    for (std::size_t deeper = std::size_t(level) + 1; deeper < list.counts.size(); ++deeper)
        list.counts[deeper] = 0;
    int& count = list.counts[std::size_t(level)];
    count = count == 0 ? list.levels[std::size_t(level)].startAt : std::min(count + 1, largestCount);

    QString label;
    // Placeholders become the numbers of their levels, and one for a level that the list lacks is
    // left out. A higher level that has had no item yet shows its start number, so a list that
    // opens at its second level begins with 1.1, not 0.1.
    for (const QChar c : list.levels[std::size_t(level)].text) {
        const int shown = c.unicode() < mostLevels ? int(c.unicode()) : -1;
        if (shown < 0)
            label += c;
        else if (shown < int(list.levels.size()))
            label += number(std::max(list.counts[std::size_t(shown)], list.levels[std::size_t(shown)].startAt),
                            list.levels[std::size_t(shown)].format);
    }
    return label;
}

namespace {

/// The number formats of old-style numbering, by their words.
constexpr std::pair<std::string_view, RtfLists::NumberFormat> oldStyleFormats[] = {
    {"pndec", RtfLists::NumberFormat::Arabic},        {"pnucrm", RtfLists::NumberFormat::UpperRoman},
    {"pnlcrm", RtfLists::NumberFormat::LowerRoman},   {"pnucltr", RtfLists::NumberFormat::UpperLetter},
    {"pnlcltr", RtfLists::NumberFormat::LowerLetter},
};

/// Text for a `\leveltext`: printable ASCII as it is, the rest as `\uN`.
std::string levelTextRtf(const QString& text)
{
    std::string rtf;
    for (const QChar c : text) {
        if (c.unicode() < mostLevels)
            rtf += fmt::format("\\'{:02x}", int(c.unicode()));
        else if (c.unicode() >= u' ' && c.unicode() < 0x7f && c != u'\\' && c != u'{' && c != u'}')
            rtf += char(c.unicode());
        else
            rtf += fmt::format("\\u{} ?", int(static_cast<std::int16_t>(c.unicode())));
    }
    return rtf;
}

} // namespace

int RtfLists::readOldStyle(std::string_view group, const Decoder& decode)
{
    // Keeping the list keeps its counts; a new one would start the numbering again at each item.
    // Only the last group is compared, so another group in between starts a new list.
    if (group == lastOldStyle_ && oldStyleCount_ > 0)
        return firstOldStyle + oldStyleCount_;
    Level level;
    bool isBullet = false;
    int font = -1;
    QString before;
    QString after;
    QString* text = nullptr; ///< of `\pntxtb` or `\pntxta`, while it is read
    std::string bytes;
    const auto flush = [&] {
        if (text && !bytes.empty())
            *text += decode(std::exchange(bytes, {}), font);
    };
    RtfTokenizer tokens(group);
    int depth = 0;
    int textDepth = 0;
    for (RtfToken token = tokens.next(); token.type != Type::End; token = tokens.next()) {
        if (token.type == Type::Open) {
            ++depth;
        } else if (token.type == Type::Close) {
            if (depth-- == textDepth) {
                // The bytes go to the text that is still current, so they are flushed before it is
                // let go.
                flush();
                text = nullptr;
                textDepth = 0;
            }
        } else if (token.type == Type::Word && (token.text == "pntxtb" || token.text == "pntxta")) {
            flush();
            text = token.text == "pntxtb" ? &before : &after;
            textDepth = depth;
        } else if (token.type == Type::Word && text) {
            if (token.text == "u" && token.number) {
                flush();
                *text += QChar(char16_t(*token.number));
            }
        } else if (token.type == Type::Byte || token.type == Type::Text) {
            if (text)
                bytes += token.type == Type::Byte ? std::string(1, char(*token.number)) : std::string(token.text);
        } else if (token.type == Type::Word) {
            const auto* named =
                std::ranges::find(oldStyleFormats, token.text, [](const auto& entry) { return entry.first; });
            if (named != std::end(oldStyleFormats))
                level.format = int(named->second);
            else if (token.text == "pnlvlblt")
                isBullet = true;
            else if (token.text == "pnstart")
                level.startAt = std::clamp(token.number.value_or(1), 0, largestCount);
            else if (token.text == "pnf")
                font = token.number.value_or(-1);
        }
    }
    flush();
    // A group that names no number format keeps the default, which is the bullet's.
    if (isBullet || level.format == bulletFormat) {
        level.format = bulletFormat;
        level.text = before.isEmpty() ? QString(u'\u2022') : before;
        level.rtf =
            fmt::format("{{\\listlevel\\levelnfc23\\leveljc0\\levelstartat1\\levelfollow0{{\\leveltext\\'{:02x}{};}}"
                        "{{\\levelnumbers;}}}}",
                        level.text.size(), levelTextRtf(level.text));
    } else {
        // The character 0 stands for the item's number between the two texts. With "(" and ")" the
        // label has length 3, and `\levelnumbers` gives the placeholder's place, counted from 1,
        // as 2.
        level.text = before + QChar(char16_t(0)) + after;
        level.rtf =
            fmt::format("{{\\listlevel\\levelnfc{}\\leveljc0\\levelstartat{}\\levelfollow0{{\\leveltext\\'{:02x}{};}}"
                        "{{\\levelnumbers\\'{:02x};}}}}",
                        level.format, level.startAt, level.text.size(), levelTextRtf(level.text), before.size() + 1);
    }
    lastOldStyle_ = group;
    // There is room for 2767 numberings, 30001 to 32767; further ones replace the last.
    oldStyleCount_ = std::min(oldStyleCount_ + 1, lastOldStyle - firstOldStyle);
    const int override = firstOldStyle + oldStyleCount_;
    // The ids start just above the smallest int, to keep away from the `\listid` numbers of the
    // file.
    const int id = std::numeric_limits<int>::min() + oldStyleCount_;
    lists_[id] = {{std::move(level)}, {}};
    overrides_[override] = id;
    return override;
}

std::string RtfLists::levelRtf(int override, int level) const
{
    // Looks up without adding entries, and a level out of range gives an empty string, where
    // nextLabel would take the nearest one.
    const auto id = overrides_.find(override);
    const auto list = id == overrides_.end() ? lists_.end() : lists_.find(id->second);
    if (list == lists_.end() || level < 0 || level >= int(list->second.levels.size()))
        return {};
    return list->second.levels[std::size_t(level)].rtf;
}

} // namespace tavrik
