#include "documents/rtf_reader.h"

#include "documents/layout_budget.h"
#include "documents/rtf_formats.h"
#include "documents/rtf_lists.h"
#include "documents/rtf_picture.h"
#include "platform/text.h"

#include <QRegularExpression>
#include <QStringDecoder>
#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <map>

namespace tavrik {

namespace {

constexpr int windows1252CodePage = 1252;
constexpr int utf8CodePage = 65001;
/// Symbol fonts put their own glyphs on the bytes of Windows-1252.
constexpr int symbolCodePage = 42;
/// Wingdings, a symbol font of its own, gets a number that no code page has.
constexpr int wingdingsCodePage = -42;

/// The glyphs of the symbol fonts that lists and formulas use, by their byte.
constexpr std::pair<unsigned char, char16_t> symbolGlyphs[] = {
    {0x22, u'∀'}, {0x24, u'∃'}, {0x27, u'∋'}, {0x40, u'≅'}, {0x41, u'Α'}, {0x42, u'Β'}, {0x43, u'Χ'}, {0x44, u'Δ'},
    {0x45, u'Ε'}, {0x46, u'Φ'}, {0x47, u'Γ'}, {0x48, u'Η'}, {0x49, u'Ι'}, {0x4a, u'ϑ'}, {0x4b, u'Κ'}, {0x4c, u'Λ'},
    {0x4d, u'Μ'}, {0x4e, u'Ν'}, {0x4f, u'Ο'}, {0x50, u'Π'}, {0x51, u'Θ'}, {0x52, u'Ρ'}, {0x53, u'Σ'}, {0x54, u'Τ'},
    {0x55, u'Υ'}, {0x56, u'ς'}, {0x57, u'Ω'}, {0x58, u'Ξ'}, {0x59, u'Ψ'}, {0x5a, u'Ζ'}, {0x5e, u'⊥'}, {0x61, u'α'},
    {0x62, u'β'}, {0x63, u'χ'}, {0x64, u'δ'}, {0x65, u'ε'}, {0x66, u'φ'}, {0x67, u'γ'}, {0x68, u'η'}, {0x69, u'ι'},
    {0x6a, u'ϕ'}, {0x6b, u'κ'}, {0x6c, u'λ'}, {0x6d, u'μ'}, {0x6e, u'ν'}, {0x6f, u'ο'}, {0x70, u'π'}, {0x71, u'θ'},
    {0x72, u'ρ'}, {0x73, u'σ'}, {0x74, u'τ'}, {0x75, u'υ'}, {0x76, u'ϖ'}, {0x77, u'ω'}, {0x78, u'ξ'}, {0x79, u'ψ'},
    {0x7a, u'ζ'}, {0xa3, u'≤'}, {0xa5, u'∞'}, {0xa7, u'♣'}, {0xa8, u'♦'}, {0xa9, u'♥'}, {0xaa, u'♠'}, {0xab, u'↔'},
    {0xac, u'←'}, {0xad, u'↑'}, {0xae, u'→'}, {0xaf, u'↓'}, {0xb0, u'°'}, {0xb1, u'±'}, {0xb3, u'≥'}, {0xb4, u'×'},
    {0xb6, u'∂'}, {0xb7, u'•'}, {0xb8, u'÷'}, {0xb9, u'≠'}, {0xba, u'≡'}, {0xbb, u'≈'}, {0xc4, u'⊗'}, {0xc5, u'⊕'},
    {0xc6, u'∅'}, {0xc7, u'∩'}, {0xc8, u'∪'}, {0xce, u'∈'}, {0xd1, u'∇'}, {0xd6, u'√'}, {0xd7, u'⋅'}, {0xd8, u'¬'},
    {0xd9, u'∧'}, {0xda, u'∨'}, {0xdb, u'⇔'}, {0xde, u'⇒'}, {0xe0, u'◊'}, {0xe5, u'∑'}, {0xf2, u'∫'},
};

constexpr std::pair<unsigned char, char16_t> wingdingsGlyphs[] = {
    {0x6c, u'●'}, {0x6d, u'❍'}, {0x6e, u'■'}, {0x6f, u'□'}, {0x70, u'◻'}, {0x71, u'❑'}, {0x72, u'❒'},
    {0x75, u'◆'}, {0x76, u'❖'}, {0x77, u'⬥'}, {0x9f, u'•'}, {0xa1, u'○'}, {0xa7, u'▪'}, {0xa8, u'◻'},
    {0xd8, u'➢'}, {0xe8, u'➔'}, {0xf0, u'⇨'}, {0xfb, u'✗'}, {0xfc, u'✓'},
};

/// A symbol font's bytes as the glyphs it shows; bytes it has no known glyph for are read as Windows-1252.
template <std::size_t size>
QString symbolText(const std::string& bytes, const std::pair<unsigned char, char16_t> (&glyphs)[size])
{
    QString text;
    for (const char byte : bytes) {
        const auto* glyph =
            std::ranges::find(glyphs, static_cast<unsigned char>(byte), [](const auto& entry) { return entry.first; });
        text += glyph != std::end(glyphs) ? QChar(glyph->second)
                                          : QChar(char32_t(windows1252Character(static_cast<unsigned char>(byte))));
    }
    return text;
}

constexpr int lastCodePoint = 0x10ffff;

/// The most cells a row can show; more start another row.
constexpr std::size_t mostColumns = 63;
/// The words of a cell's borders and shading that name a colour of the colour table.
constexpr std::string_view cellColorWords[] = {"brdrcf", "clcbpat", "clcfpat"};

/// What a cell's borders and shading may take; more of them are passed over.
constexpr std::size_t mostCellWords = 512;
/// A table holds at most this many times the cells read for it: rows of another width start a table of their own
/// beyond that, so that a file cannot ask for rows times columns of empty cells.
constexpr std::size_t tableSlack = 2;
/// The widest gap between cells, an inch: half of it pads each side of the cell.
constexpr int widestCellGap = 1440;

/// Groups that hold nothing to show, and that writers do not mark with `\*`.
/// A picture's fallback for readers without drawings.
constexpr std::string_view skippedGroups[] = {"nonshppict"};

/// Groups that are not shown, and that are kept whole to be written back where they stood.
constexpr std::string_view keptGroups[] = {"footnote", "header",  "headerl", "headerr", "headerf",
                                           "footer",   "footerl", "footerr", "footerf", "info"};

/// How footnotes and endnotes are numbered, in the numbers that a list level's `\levelnfc` gives.
using Numbering = RtfLists::NumberFormat;

constexpr std::pair<std::string_view, Numbering> numberingWords[] = {
    {"nar", Numbering::Arabic},      {"nalc", Numbering::LowerLetter}, {"nauc", Numbering::UpperLetter},
    {"nrlc", Numbering::LowerRoman}, {"nruc", Numbering::UpperRoman},
};

constexpr std::pair<std::string_view, char16_t> namedCharacters[] = {
    {"tab", u'\t'},   {"~", u'\u00a0'}, {"_", u'\u2011'},    {"emdash", u'—'},    {"endash", u'–'},
    {"lquote", u'‘'}, {"rquote", u'’'}, {"ldblquote", u'“'}, {"rdblquote", u'”'}, {"bullet", u'•'},
};

/// The code page of each font character set that writers give.
constexpr std::pair<int, int> charsetCodePages[] = {
    {0, windows1252CodePage},
    {2, symbolCodePage},
    {77, 10000},
    {128, 932},
    {129, 949},
    {134, 936},
    {136, 950},
    {161, 1253},
    {162, 1254},
    {177, 1255},
    {178, 1256},
    {186, 1257},
    {204, 1251},
    {222, 874},
    {238, 1250},
};

/// The system converter's name of a Windows code page.
std::string converterName(int codePage)
{
    constexpr std::pair<int, std::string_view> ownNames[] = {
        {932, "Shift_JIS"}, {936, "GBK"}, {949, "windows-949"}, {950, "Big5"}, {10000, "macintosh"}};
    for (const auto& [number, name] : ownNames) {
        if (number == codePage)
            return std::string(name);
    }
    constexpr int thai = 874, firstWindows = 1250, lastWindows = 1258;
    const bool isWindows = codePage == thai || (codePage >= firstWindows && codePage <= lastWindows);
    return (isWindows ? "windows-" : "cp") + std::to_string(codePage);
}

/// Bytes of a code page as text. Windows-1252, the code page of most files and of our own, also takes UTF-8, which some
/// writers put in raw.
QString decodeCodePage(std::string bytes, int codePage, std::map<int, QStringDecoder>& decoders)
{
    if (codePage == symbolCodePage)
        return symbolText(bytes, symbolGlyphs);
    if (codePage == wingdingsCodePage)
        return symbolText(bytes, wingdingsGlyphs);
    if (codePage == windows1252CodePage)
        return QString::fromStdString(decodeText(std::move(bytes)));
    if (codePage == utf8CodePage)
        return QString::fromUtf8(bytes);
    auto decoder = decoders.find(codePage);
    if (decoder == decoders.end())
        decoder = decoders.emplace(codePage, QStringDecoder(converterName(codePage).c_str())).first;
    if (!decoder->second.isValid())
        return QString::fromStdString(decodeText(std::move(bytes)));
    return decoder->second.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
}

void dropFinalParagraphBreak(Flow& flow)
{
    if (!flow.empty() && flow.back().type == Run::Type::ParagraphBreak)
        flow.back().type = Run::Type::End;
}

class RtfReader {
public:
    /// A whole file's text takes RTF's default size; a piece inserted into a document takes the document's.
    /// A reader of a piece's text on one line, `inner`, shows no notes' or drawings' text of its own, so that
    /// nested ones cannot take a reader for each.
    RtfReader(std::string_view rtf, bool wholeFile, bool inner = false)
        : tokens_(rtf), size_(rtf.size()), wholeFile_(wholeFile), inner_(inner)
    {
        resetCharacters();
    }

    const LeftOut& leftOut() const { return leftOut_; }

    RichContent read(const LoadProgress& progress = {})
    {
        constexpr std::size_t tokensBetweenReports = 8192;
        std::size_t count = 0;
        for (RtfToken token = tokens_.next(); token.type != RtfToken::Type::End; token = tokens_.next()) {
            readToken(token);
            if (progress && ++count % tokensBetweenReports == 0)
                progress(double(tokens_.offset()) / double(std::max<std::size_t>(size_, 1)));
        }
        flushBytes();
        endRow();
        if (!flow_.empty() && flow_.back().type != Run::Type::ParagraphBreak)
            addRun(Run::Type::End).paragraph = lastParagraph_;
        endFlow();
        return std::move(content_);
    }

private:
    /// Shape holds a drawing's properties, whose values are no text, save for its picture.
    enum class Destination { Body, FontTable, ColorTable, FieldInstruction, StyleSheet, Shape };

    struct Font {
        QString name;
        int codePage = 0; ///< 0 for the document's
    };

    /// What a style sheet entry gives the text of its paragraphs.
    struct Style {
        int halfPoints = 0;
        int basedOn = -1;
    };

    /// What a group inherits and its closing brace restores.
    struct State {
        Destination destination = Destination::Body;
        QTextCharFormat characters;
        QTextBlockFormat paragraph;
        bool hidden = false;
        int fallbackLength = 1; ///< characters that follow `\u` for readers without Unicode
        int codePage = 0;       ///< of the current font; 0 for the document's
        int listOverride = 0;   ///< the `\ls` of the paragraph, 0 for none
        int listLevel = 0;
        bool inListText = false; ///< in the label that the writer gave a list item
        bool revised = false;    ///< in text that a tracked change marks
    };

    void readToken(const RtfToken& token)
    {
        const bool ignorable = std::exchange(ignorable_, false);
        if (token.type != RtfToken::Type::Byte && token.type != RtfToken::Type::Text)
            flushBytes();
        switch (token.type) {
        case RtfToken::Type::Open:
            if (state_.destination == Destination::StyleSheet)
                styleBeingRead_ = 0;
            outer_.push_back(state_);
            groupStart_ = tokens_.offset() - 1;
            fallbackLeft_ = 0;
            if (outer_.size() == std::exchange(codePageTwin_, 0)) {
                tokens_.skipGroup();
                closeGroup();
            }
            break;
        case RtfToken::Type::Close:
            closeGroup();
            break;
        case RtfToken::Type::Word:
            if (!readGroupWord(token.text, ignorable))
                readWord(token.text, token.number);
            break;
        case RtfToken::Type::Byte:
            addBytes(std::string(1, char(*token.number)));
            break;
        case RtfToken::Type::Text:
            addBytes(token.text);
            break;
        default:
            break;
        }
    }

    void closeGroup()
    {
        fallbackLeft_ = 0;
        codePageTwin_ = 0;
        if (outer_.empty())
            return;
        if (outer_.size() == shapeGroup_) {
            // A drawing that gave neither a picture nor text, nor a picture in its place.
            if (!shapeShown_ && flow_.size() == shapeStart_)
                ++leftOut_["drawing shape"];
            shapeGroup_ = 0;
        }
        if (state_.inListText && !outer_.back().inListText)
            endListText();
        const bool fontsRead = state_.destination == Destination::FontTable;
        state_ = outer_.back();
        outer_.pop_back();
        if (fontsRead)
            selectFont(defaultFont_);
    }

    /// Words that say what a whole group is.
    bool readGroupWord(std::string_view word, bool ignorable)
    {
        if (word == "*") {
            ignorable_ = true;
        } else if (word == "fonttbl") {
            state_.destination = Destination::FontTable;
        } else if (word == "stylesheet") {
            state_.destination = Destination::StyleSheet;
        } else if (word == "colortbl") {
            state_.destination = Destination::ColorTable;
            colors_.clear();
        } else if (word == "fldinst") {
            state_.destination = Destination::FieldInstruction;
            fieldInstruction_.clear();
        } else if (word == "fldrslt") {
            beginFieldResult();
        } else if (word == "pict" || word == "object") {
            shapeShown_ = shapeShown_ || state_.destination == Destination::Shape;
            addRun(Run::Type::Object).object = readRtfPicture(tokens_, groupStart_, pictureMemory_);
            closeGroup();
        } else if (word == "shp") {
            shapeShown_ = false;
            shapeGroup_ = outer_.size();
            shapeStart_ = flow_.size();
        } else if (word == "shpinst") {
            state_.destination = Destination::Shape;
        } else if (state_.destination == Destination::Shape && !inner_ &&
                   (word == "sn" || (word == "sv" && drawnTextFollows_))) {
            // A property's name, and its value, of which only a drawing's own text is shown.
            tokens_.skipGroup();
            const std::string_view group = tokens_.textSince(groupStart_);
            constexpr std::string_view drawnText = "gtextUNICODE";
            if (word == "sn")
                drawnTextFollows_ = group.find(drawnText) != std::string_view::npos;
            else if (std::exchange(drawnTextFollows_, false))
                showDrawnText(group);
            closeGroup();
        } else if (word == "shptxt") {
            // A text box: its text is shown in the line.
            state_.destination = Destination::Body;
            shapeShown_ = true;
        } else if (word == "shprslt" && shapeShown_) {
            // What a reader without drawings shows instead of the shape that was read.
            tokens_.skipGroup();
            closeGroup();
        } else if (word == "listtable" || word == "listoverridetable") {
            tokens_.skipGroup();
            const std::string_view group = tokens_.textSince(groupStart_);
            if (word == "listtable")
                lists_.readTable(group, fontDecoder());
            else
                lists_.readOverrides(group);
            closeGroup();
        } else if (word == "pn" && ignorable) {
            // An old-style numbering, as WordPad writes it: a list of one level, unless a list of the file's list
            // table numbers the paragraph.
            tokens_.skipGroup();
            const std::string_view group = tokens_.textSince(groupStart_);
            closeGroup();
            if (state_.listOverride == 0 || RtfLists::isOldStyle(state_.listOverride)) {
                state_.listOverride = lists_.readOldStyle(group, fontDecoder());
                state_.listLevel = 0;
            }
        } else if (word == "pntext") {
            // The label of an item of an old-style numbering, which comes before the numbering itself.
            if (state_.listOverride != 0 || oldNumberingFollows()) {
                state_.inListText = true;
                listTextStart_ = flow_.size();
            }
        } else if (word == "upr") {
            // Text given twice: in the code page in the first group, and in Unicode in `\ud`, which is read instead.
            codePageTwin_ = outer_.size() + 1;
        } else if (word == "listtext") {
            state_.inListText = true;
            listTextStart_ = flow_.size();
        } else if (std::ranges::count(keptGroups, word) > 0) {
            keepGroup(word == "footnote");
        } else if ((ignorable && word != "shppict" && word != "ud") || std::ranges::count(skippedGroups, word) > 0) {
            const std::size_t after = tokens_.offset();
            tokens_.skipGroup();
            // Word marks its own bookmarks, which no user made, with a leading underscore.
            const std::string_view name = tokens_.textSince(after);
            if (word == "annotation")
                ++leftOut_["comment"];
            else if (word == "bkmkstart" && !name.starts_with('_'))
                ++leftOut_["bookmark"];
            else if (word == "do")
                ++leftOut_["drawing object"];
            closeGroup();
        } else {
            return false;
        }
        return true;
    }

    RtfLists::Decoder fontDecoder()
    {
        return
            [this](const std::string& bytes, int font) { return decodeCodePage(bytes, fontCodePage(font), decoders_); };
    }

    /// Whether an old-style numbering's group follows the group being read.
    bool oldNumberingFollows() const
    {
        RtfTokenizer ahead = tokens_;
        ahead.skipGroup();
        return ahead.next().type == RtfToken::Type::Open && ahead.next().text == "*" && ahead.next().text == "pn";
    }

    void readWord(std::string_view word, std::optional<int> number)
    {
        const int value = number.value_or(0);
        if (state_.destination == Destination::ColorTable)
            readColorWord(word, value);
        else if (state_.destination == Destination::FontTable)
            readFontWord(word, value);
        else if (state_.destination == Destination::StyleSheet)
            readStyleWord(word, value);
        else if (!readTextWord(word, value) && !readTableWord(word, number))
            readFormatWord(word, number);
    }

    void readColorWord(std::string_view word, int value)
    {
        const int level = std::clamp<int>(value, 0, std::numeric_limits<quint8>::max());
        if (word == "red")
            colorBeingRead_.setRed(level);
        else if (word == "green")
            colorBeingRead_.setGreen(level);
        else if (word == "blue")
            colorBeingRead_.setBlue(level);
    }

    /// A note's mark is shown, numbered as the file asks, and its group is written back in place of the mark; a
    /// header's or footer's group is kept where it stood.
    void keepGroup(bool isNote)
    {
        tokens_.skipGroup();
        Embedded kept;
        kept.foreignRtf = tokens_.textSince(groupStart_);
        if (isNote && std::exchange(markPending_, false)) {
            const bool isEndnote = kept.foreignRtf.find("\\ftnalt") != std::string::npos;
            const Numbering numbering = isEndnote ? endnoteNumbering_ : footnoteNumbering_;
            QTextCharFormat mark = markFormat_;
            const std::string_view name =
                std::ranges::find(numberingWords, numbering, [](const auto& entry) { return entry.second; })->first;
            mark.setProperty(noteMarkProperty,
                             QString::fromStdString(fmt::format("{}ftn{}", isEndnote ? "a" : "", name)));
            const QString number = RtfLists::number(isEndnote ? ++endnotes_ : ++footnotes_, int(numbering));
            std::swap(state_.characters, mark);
            addBodyText(number);
            std::swap(state_.characters, mark);
        }
        closeGroup();
        if (state_.destination != Destination::Body)
            return;
        const QString noteText = isNote && !inner_ ? textOfNote(kept.foreignRtf) : QString();
        addRun(Run::Type::Object).object = std::move(kept);
        if (noteText.isEmpty())
            return;
        // Shown where it stands, after its mark; the group above writes it back.
        QTextCharFormat shown = state_.characters;
        shown.setVerticalAlignment(QTextCharFormat::AlignNormal);
        shown.setForeground(noteTextColor);
        shown.setProperty(noteTextProperty, true);
        std::swap(state_.characters, shown);
        addBodyText(u" ["_qs + noteText + u']');
        std::swap(state_.characters, shown);
    }

    /// The text that a drawing shows, as LibreOffice gives it: its words are shown where the drawing stood, in the
    /// format of the text around it.
    void showDrawnText(std::string_view group)
    {
        const QString text = textOnOneLine(group.substr(1, group.size() - 2));
        if (text.isEmpty() || shapeGroup_ == 0 || shapeGroup_ >= outer_.size())
            return;
        shapeShown_ = true;
        // Apart from the words around it, which the drawing stood beside.
        const bool follows = !flow_.empty() && flow_.back().type == Run::Type::Text && !flow_.back().text.isEmpty() &&
                             !flow_.back().text.back().isSpace();
        std::swap(state_, outer_[shapeGroup_]);
        addBodyText((follows ? u" "_qs : QString()) + text + u' ');
        std::swap(state_, outer_[shapeGroup_]);
    }

    /// A piece of RTF's text on one line.
    static QString textOnOneLine(std::string_view rtf)
    {
        QString text;
        for (const auto& section : RtfReader(rtf, false, true).read()) {
            if (const auto* flow = std::get_if<Flow>(&section)) {
                for (const Run& run : *flow)
                    text += run.type == Run::Type::Text ? run.text : u" "_qs;
            }
        }
        return text.simplified();
    }

    /// The text of a note's group, on one line.
    static QString textOfNote(std::string_view group)
    {
        constexpr std::string_view word = "\\footnote";
        const std::size_t start = group.find(word);
        if (start == std::string_view::npos)
            return {};
        return textOnOneLine(group.substr(start + word.size()));
    }

    void readFontWord(std::string_view word, int value)
    {
        if (word == "f") {
            fontBeingNamed_ = value;
            fonts_[value] = {};
        } else if (word == "fcharset") {
            const auto* known =
                std::ranges::find(charsetCodePages, value, [](const auto& entry) { return entry.first; });
            // 1 is the default character set: the document's code page.
            fonts_[fontBeingNamed_].codePage = known != std::end(charsetCodePages) ? known->second : 0;
        } else if (word == "cpg" && value > 0) {
            fonts_[fontBeingNamed_].codePage = value;
        }
    }

    void readStyleWord(std::string_view word, int value)
    {
        if (word == "s" || word == "cs" || word == "ds" || word == "ts")
            styleBeingRead_ = value;
        else if (word == "sbasedon")
            styles_[styleBeingRead_].basedOn = value;
        else if (word == "fs" && value > 0)
            styles_[styleBeingRead_].halfPoints = value;
    }

    /// The size of a style's text, from the style it is based on where it gives none.
    void applyStyle(int number)
    {
        constexpr int deepestStyles = 16;
        for (int depth = 0; depth < deepestStyles; ++depth) {
            const auto style = styles_.find(number);
            if (style == styles_.end())
                return;
            if (style->second.halfPoints > 0) {
                applyCharWord(state_.characters, "fs", style->second.halfPoints);
                return;
            }
            number = style->second.basedOn;
        }
    }

    bool readTextWord(std::string_view word, int value)
    {
        if (word == "par" || word == "line") {
            if (state_.hidden)
                addText(word == "par" ? u"\r"_qs : u"\v"_qs);
            else
                addRun(word == "par" ? Run::Type::ParagraphBreak : Run::Type::LineBreak);
        } else if (word == "page" || word == "column" || word == "sect") {
            // A break of the page, column or section ends the line of text before it, which a paragraph end may
            // already have done; the paragraph after a page break starts a page when printed.
            const bool inBody = !state_.hidden && state_.destination == Destination::Body;
            if (!flow_.empty() && flow_.back().type != Run::Type::ParagraphBreak && inBody)
                addRun(Run::Type::ParagraphBreak);
            // A section starts a page unless its words say otherwise, as LibreOffice's \sbknone does.
            pageBreakPending_ = pageBreakPending_ || ((word == "page" || word == "sect") && inBody);
        } else if (word == "sbknone" || word == "sbkcol") {
            pageBreakPending_ = false;
        } else if (word == "u") {
            // A signed 16-bit code unit, where a pair of them gives a character beyond the first plane; some writers
            // give such a character whole.
            const bool isUnit =
                value >= std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::uint16_t>::max();
            const bool isCharacter = value > std::numeric_limits<std::uint16_t>::max() && value <= lastCodePoint;
            if (isUnit)
                addText(QChar(char16_t(value)));
            else if (isCharacter)
                addText(QString::fromUcs4(std::array{char32_t(value)}.data(), 1));
            else
                addText(QChar(QChar::ReplacementCharacter));
            fallbackLeft_ = state_.fallbackLength;
        } else if (word == "uc") {
            state_.fallbackLength = std::max(value, 0);
        } else {
            const auto* named = std::ranges::find(namedCharacters, word, [](const auto& entry) { return entry.first; });
            if (named == std::end(namedCharacters))
                return false;
            addText(QChar(named->second));
        }
        return true;
    }

    bool readTableWord(std::string_view word, std::optional<int> number)
    {
        const int value = number.value_or(0);
        if (word == "trowd") {
            beginRow();
            row_.layouts.clear();
            cellBeingLaid_ = {};
        } else if (word == "intbl") {
            beginRow();
        } else if (word == "cellx") {
            cellBeingLaid_.rightEdge = std::clamp(value, 0, largestPageTwips);
            if (row_.layouts.size() < mostColumns)
                row_.layouts.push_back(std::exchange(cellBeingLaid_, {}));
        } else if (word == "clmrg" || word == "clvmrg") {
            (word == "clmrg" ? cellBeingLaid_.joinsLeft : cellBeingLaid_.joinsAbove) = true;
        } else if (word == "clmgf" || word == "clvmgf") {
            // The first cell of a merge needs no mark of its own: those that join it say so.
        } else if (word.starts_with("cl") || (word.starts_with("brdr") && !cellBeingLaid_.words.empty())) {
            // Borders and shading, whose words follow each other: written back as they came.
            if (cellBeingLaid_.words.size() >= mostCellWords)
                return true;
            // A colour is kept as itself: the file that is written has a colour table of its own.
            if (std::ranges::count(cellColorWords, word) > 0) {
                if (value > 0 && value < std::ssize(colors_))
                    cellBeingLaid_.words += fmt::format("\\{}#{:06x}", word, colors_[value].rgb() & 0xffffff);
            } else {
                cellBeingLaid_.words += number ? fmt::format("\\{}{}", word, *number) : fmt::format("\\{}", word);
            }
        } else if (word == "trgaph") {
            row_.cellGap = std::clamp(value, 0, widestCellGap);
        } else if (word == "nestcell") {
            // A table inside a cell is shown as lines of the cell, its cells apart by tabs.
            if (!std::exchange(inNestedTable_, true))
                ++leftOut_["nested table (shown as lines of text)"];
            nestedCellEnded_ = true;
        } else if (word == "cell") {
            inNestedTable_ = nestedCellEnded_ = false;
            addRun(Run::Type::End);
            if (row_.cells.size() == mostColumns)
                addRow();
            row_.cells.push_back(std::exchange(flow_, {}));
        } else if (word == "row") {
            endRow();
        } else {
            return false;
        }
        return true;
    }

    void readFormatWord(std::string_view word, std::optional<int> number)
    {
        const int value = number.value_or(0);
        if (word == "plain")
            resetCharacters();
        else if (word == "pard")
            endList();
        else if (word == "ls" && value > 0)
            state_.listOverride = value;
        else if (word == "ilvl")
            state_.listLevel = std::clamp(value, 0, 8);
        else if (word == "v")
            state_.hidden = number != 0;
        else if (word == "deleted" || word == "revised")
            markRevision(number != 0);
        else if (word == "deff")
            defaultFont_ = value;
        else if (word == "ansicpg" && value > 0)
            codePage_ = value;
        else if (word == "chftn")
            markNote();
        else if (readNumberingWord(word))
            return;
        else if (word == "s")
            applyStyle(value);
        else if (word == "cb" || word == "chcbpat" || word == "highlight")
            setBackground(value);
        else if (word == "f")
            selectFont(value);
        else if (word == "cf")
            state_.characters.setForeground(value >= 0 && value < std::ssize(colors_) ? colors_[value] : Qt::black);
        else if (!applyCharWord(state_.characters, word, number))
            applyParagraphWord(state_.paragraph, word, value);
    }

    /// Tracked changes are shown as the text they mark, deletions too.
    void markRevision(bool on)
    {
        if (on && !std::exchange(state_.revised, true) && state_.destination == Destination::Body)
            ++leftOut_["tracked change (shown as plain text)"];
        state_.revised = on;
    }

    void markNote()
    {
        if (state_.destination != Destination::Body)
            return;
        markPending_ = true;
        markFormat_ = state_.characters;
    }

    bool readNumberingWord(std::string_view word)
    {
        const bool endnotes = word.starts_with("aftnn");
        if (!endnotes && !word.starts_with("ftnn"))
            return false;
        const std::string_view kind = word.substr(endnotes ? 5 : 4);
        for (const auto& [name, numbering] : numberingWords) {
            if (kind == name.substr(1))
                (endnotes ? endnoteNumbering_ : footnoteNumbering_) = numbering;
        }
        return true;
    }

    void setBackground(int index)
    {
        // Colour 0 is the automatic one: no background.
        if (index > 0 && index < std::ssize(colors_))
            state_.characters.setBackground(colors_[index]);
        else
            state_.characters.clearBackground();
    }

    void resetCharacters()
    {
        constexpr int rtfDefaultHalfPoints = 24;
        const QString link = state_.characters.anchorHref();
        const QString tip = state_.characters.toolTip();
        state_.characters = {};
        state_.characters.setForeground(Qt::black);
        if (wholeFile_)
            applyCharWord(state_.characters, "fs", rtfDefaultHalfPoints);
        state_.hidden = false;
        selectFont(defaultFont_);
        if (!link.isEmpty())
            linkTo(link, tip);
    }

    int fontCodePage(int number) const
    {
        const auto font = fonts_.find(number);
        if (font == fonts_.end())
            return codePage_;
        if (font->second.codePage == symbolCodePage && font->second.name.startsWith(u"Wingdings"))
            return wingdingsCodePage;
        return font->second.codePage != 0 ? font->second.codePage : codePage_;
    }

    /// A list item's label is the `\listtext` that its writer gave it, or, where that is blank or missing, the one
    /// that the file's list table gives. Each item is counted either way, so that numbers run on.
    void endListText()
    {
        const bool blank =
            std::all_of(flow_.begin() + std::ptrdiff_t(std::min(listTextStart_, flow_.size())), flow_.end(),
                        [](const Run& run) { return run.type == Run::Type::Text && run.text.trimmed().isEmpty(); });
        if (blank)
            flow_.resize(std::min(listTextStart_, flow_.size()));
        labelGiven_ = !blank;
    }

    void beginListItem()
    {
        if (state_.inListText || itemStarted_ || state_.destination != Destination::Body)
            return;
        itemStarted_ = true;
        if (state_.listOverride == 0 || !lists_.knows(state_.listOverride))
            return;
        // The text of the item may stand in a group of its own, whose end does not end the paragraph.
        listItem_.setProperty(listItemProperty,
                              QString::fromStdString(fmt::format("{} {}", state_.listOverride, state_.listLevel)));
        listItem_.setProperty(listLevelProperty,
                              QString::fromStdString(lists_.levelRtf(state_.listOverride, state_.listLevel)));
        const QString label = lists_.nextLabel(state_.listOverride, state_.listLevel);
        if (std::exchange(labelGiven_, false) || label.isEmpty())
            return;
        QTextCharFormat format = state_.characters;
        format.setProperty(listLabelProperty, true);
        std::swap(state_.characters, format);
        addBodyText(label + u'\t');
        std::swap(state_.characters, format);
    }

    void endList()
    {
        state_.paragraph = {};
        state_.listOverride = state_.listLevel = 0;
    }

    void selectFont(int number)
    {
        const auto font = fonts_.find(number);
        state_.codePage = font != fonts_.end() ? fontCodePage(number) : 0;
        if (font != fonts_.end())
            state_.characters.setFontFamilies({font->second.name.section(u';', 0, 0).trimmed()});
    }

    void beginFieldResult()
    {
        // The address, quoted or not, or `\l` and a place in this document; `\o` gives the link's tip.
        static const QRegularExpression hyperlink(uR"re(^\s*HYPERLINK\s+(?:\\l\s+"([^"]*)"|"([^"]*)"|([^\s"]+)))re"_qs);
        static const QRegularExpression place(uR"re(\\l\s+"([^"]*)")re"_qs);
        static const QRegularExpression tip(uR"re(\\o\s+"((?:[^"\\]|\\.)*)")re"_qs);
        const QString instruction = std::exchange(fieldInstruction_, {});
        const auto match = hyperlink.match(instruction);
        if (!match.hasMatch()) {
            if (!instruction.trimmed().isEmpty())
                ++leftOut_["field (kept as text)"];
            return;
        }
        QString address = match.hasCaptured(1) ? u'#' + match.captured(1) : match.captured(2) + match.captured(3);
        const QString rest = instruction.mid(match.capturedEnd());
        if (const auto within = place.match(rest); within.hasMatch() && !match.hasCaptured(1))
            address += u'#' + within.captured(1);
        const auto tipMatch = tip.match(rest);
        linkTo(address.trimmed(), tipMatch.hasMatch() ? tipMatch.captured(1).replace(u"\\\""_qs, u"\""_qs) : QString());
    }

    void linkTo(const QString& address, const QString& tip = {})
    {
        state_.characters.setAnchor(true);
        state_.characters.setAnchorHref(address);
        if (!tip.isEmpty())
            state_.characters.setToolTip(tip);
        state_.characters.setFontUnderline(true);
        state_.characters.setForeground(Qt::blue);
    }

    /// Bytes are decoded together once a word ends them, since a character of a code page for Asia takes two.
    void addBytes(std::string_view bytes)
    {
        const auto fallback = std::min<std::size_t>(fallbackLeft_, bytes.size());
        fallbackLeft_ -= int(fallback);
        // Some writers leave a zero byte after the last brace; a zero character of the text is written as \u0.
        for (const char byte : bytes.substr(fallback)) {
            if (byte != '\0')
                bytes_ += byte;
        }
    }

    void flushBytes()
    {
        if (bytes_.empty())
            return;
        const int codePage = state_.codePage != 0 ? state_.codePage : codePage_;
        addText(decodeCodePage(std::exchange(bytes_, {}), codePage, decoders_));
    }

    void addText(const QString& text)
    {
        switch (state_.destination) {
        case Destination::Body:
            addBodyText(text);
            break;
        case Destination::FontTable:
            fonts_[fontBeingNamed_].name += text;
            break;
        case Destination::StyleSheet:
        case Destination::Shape:
            break;
        case Destination::ColorTable:
            for (auto entries = text.count(u';'); entries > 0; --entries)
                colors_.push_back(std::exchange(colorBeingRead_, Qt::black));
            break;
        case Destination::FieldInstruction:
            fieldInstruction_ += text;
            break;
        }
    }

    void addBodyText(const QString& text)
    {
        if (std::exchange(nestedCellEnded_, false))
            addBodyText(u"\t"_qs);
        beginListItem();
        if (state_.inListText)
            state_.characters.setProperty(listLabelProperty, true);
        const Run::Type type = state_.hidden ? Run::Type::Hidden : Run::Type::Text;
        const bool continues =
            !flow_.empty() && flow_.back().type == type && (state_.hidden || flow_.back().format == state_.characters);
        (continues ? flow_.back() : addRun(type)).text += text;
    }

    Run& addRun(Run::Type type)
    {
        const bool endsParagraph = type == Run::Type::ParagraphBreak || type == Run::Type::End;
        nestedCellEnded_ = nestedCellEnded_ && !endsParagraph;
        if (endsParagraph)
            beginListItem();
        itemStarted_ = itemStarted_ && !endsParagraph;
        Run& run = flow_.emplace_back();
        run.type = type;
        run.format = state_.characters;
        run.paragraph = state_.paragraph;
        if (endsParagraph && std::exchange(pageBreakPending_, false))
            run.paragraph.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
        if (endsParagraph && listItem_.propertyCount() > 0)
            run.paragraph.merge(std::exchange(listItem_, {}));
        lastParagraph_ = run.paragraph;
        return run;
    }

    void endFlow()
    {
        if (!flow_.empty())
            content_.emplace_back(std::exchange(flow_, {}));
    }

    void beginRow()
    {
        if (std::exchange(inRow_, true))
            return;
        // A table starts a paragraph of its own.
        dropFinalParagraphBreak(flow_);
        endFlow();
    }

    void endRow()
    {
        inRow_ = false;
        addRow();
    }

    void addRow()
    {
        const std::size_t cells = row_.cells.size();
        if (cells == 0)
            return;
        Table* table = content_.empty() ? nullptr : std::get_if<Table>(&content_.back());
        const std::size_t columns = std::max(tableColumns_, cells);
        if (!table || (table->size() + 1) * columns > tableSlack * (tableCells_ + cells) + mostColumns) {
            table = &std::get<Table>(content_.emplace_back(Table()));
            tableColumns_ = tableCells_ = 0;
        }
        tableColumns_ = std::max(tableColumns_, cells);
        tableCells_ += cells;
        table->push_back({std::exchange(row_.cells, {}), row_.layouts, row_.cellGap});
    }

    RtfTokenizer tokens_;
    std::size_t size_ = 0;
    bool wholeFile_ = false;
    bool inner_ = false;
    State state_;
    std::vector<State> outer_;
    std::size_t groupStart_ = 0;
    bool ignorable_ = false;
    int fallbackLeft_ = 0;
    std::size_t codePageTwin_ = 0; ///< the depth of the group that `\upr` gives in the code page, 0 for none

    std::map<int, Font> fonts_;
    int fontBeingNamed_ = 0;
    std::map<int, Style> styles_;
    int styleBeingRead_ = 0;
    int codePage_ = windows1252CodePage;
    std::map<int, QStringDecoder> decoders_;
    std::string bytes_; ///< read and not yet decoded
    int defaultFont_ = 0;
    std::vector<QColor> colors_;
    QColor colorBeingRead_ = Qt::black;
    QString fieldInstruction_;
    bool shapeShown_ = false;       ///< the last shape gave a picture or text
    bool drawnTextFollows_ = false; ///< the value of the shape's property that comes next is its text
    std::size_t shapeGroup_ = 0;    ///< the depth of the shape being read, 0 outside one
    std::size_t shapeStart_ = 0;
    LeftOut leftOut_;
    RtfLists lists_;
    std::size_t listTextStart_ = 0;
    bool labelGiven_ = false;   ///< the next list item brought its own label
    bool itemStarted_ = false;  ///< the paragraph has begun, and is counted if it is a list item
    QTextBlockFormat listItem_; ///< what makes the paragraph a list item
    bool markPending_ = false;  ///< a note's mark that its note will number
    QTextCharFormat markFormat_;
    int footnotes_ = 0;
    int endnotes_ = 0;
    Numbering footnoteNumbering_ = Numbering::Arabic;
    Numbering endnoteNumbering_ = Numbering::LowerRoman;

    RichContent content_;
    Flow flow_;
    QTextBlockFormat lastParagraph_;
    TableRow row_;
    CellLayout cellBeingLaid_;
    bool inRow_ = false;
    bool pageBreakPending_ = false; ///< the next paragraph follows a page break
    bool inNestedTable_ = false;    ///< a table inside the cell being read has begun
    bool nestedCellEnded_ = false;  ///< the next text of that table stands in a cell of its own
    std::size_t tableColumns_ = 0;  ///< of the table that content_ ends with
    std::size_t tableCells_ = 0;
    PictureAllowance pictureMemory_;
};

} // namespace

RichContent readRtf(std::string_view rtf)
{
    return RtfReader(rtf, false).read();
}

std::string describeLeftOut(const LeftOut& leftOut)
{
    std::vector<std::string> parts;
    for (const auto& [kind, count] : leftOut) {
        // "field (kept as text)" takes its plural before what is said of it.
        const std::size_t word = std::min(kind.find(" ("), kind.size());
        parts.push_back(
            fmt::format("{} {}{}{}", count, kind.substr(0, word), count == 1 ? "" : "s", kind.substr(word)));
    }
    if (parts.size() <= 1)
        return parts.empty() ? std::string() : parts.front();
    const std::string last = parts.back();
    parts.pop_back();
    return fmt::format("{} and {}", fmt::join(parts, ", "), last);
}

RichContent readRtfDocument(std::string_view rtf, const LoadProgress& progress, LeftOut* leftOut)
{
    RtfReader reader(rtf, true);
    RichContent content = reader.read(progress);
    if (leftOut)
        *leftOut = reader.leftOut();
    if (Flow* last = content.empty() ? nullptr : std::get_if<Flow>(&content.back()))
        dropFinalParagraphBreak(*last);
    return content;
}

} // namespace tavrik
