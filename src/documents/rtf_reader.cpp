#include "documents/rtf_reader.h"

#include "documents/layout_budget.h"
#include "documents/rtf_formats.h"
#include "documents/rtf_picture.h"
#include "platform/text.h"

#include <QRegularExpression>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <map>

namespace tavrik {

namespace {

/// The most cells a row can show; more start another row.
constexpr std::size_t mostColumns = 63;
/// A table holds at most this many times the cells read for it: rows of another width start a table of their own
/// beyond that, so that a file cannot ask for rows times columns of empty cells.
constexpr std::size_t tableSlack = 2;
/// The widest gap between cells, an inch: half of it pads each side of the cell.
constexpr int widestCellGap = 1440;

/// Groups that hold nothing to show, and that writers do not mark with `\*`.
constexpr std::string_view skippedGroups[] = {"stylesheet", "info",    "nonshppict", "footnote", "header",
                                              "headerl",    "headerr", "headerf",    "footer",   "footerl",
                                              "footerr",    "footerf", "listtable"};

constexpr std::pair<std::string_view, char16_t> namedCharacters[] = {
    {"tab", u'\t'},   {"~", u'\u00a0'}, {"_", u'\u2011'},    {"emdash", u'—'},    {"endash", u'–'},
    {"lquote", u'‘'}, {"rquote", u'’'}, {"ldblquote", u'“'}, {"rdblquote", u'”'}, {"bullet", u'•'},
};

void dropFinalParagraphBreak(Flow& flow)
{
    if (!flow.empty() && flow.back().type == Run::Type::ParagraphBreak)
        flow.back().type = Run::Type::End;
}

class RtfReader {
public:
    explicit RtfReader(std::string_view rtf) : tokens_(rtf) { resetCharacters(); }

    RichContent read()
    {
        for (RtfToken token = tokens_.next(); token.type != RtfToken::Type::End; token = tokens_.next())
            readToken(token);
        endRow();
        if (!flow_.empty() && flow_.back().type != Run::Type::ParagraphBreak)
            addRun(Run::Type::End).paragraph = lastParagraph_;
        endFlow();
        return std::move(content_);
    }

private:
    enum class Destination { Body, FontTable, ColorTable, FieldInstruction };

    /// What a group inherits and its closing brace restores.
    struct State {
        Destination destination = Destination::Body;
        QTextCharFormat characters;
        QTextBlockFormat paragraph;
        bool hidden = false;
        int fallbackLength = 1; ///< characters that follow `\u` for readers without Unicode
    };

    void readToken(const RtfToken& token)
    {
        const bool ignorable = std::exchange(ignorable_, false);
        switch (token.type) {
        case RtfToken::Type::Open:
            outer_.push_back(state_);
            groupStart_ = tokens_.offset() - 1;
            fallbackLeft_ = 0;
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
        if (outer_.empty())
            return;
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
        } else if (word == "colortbl") {
            state_.destination = Destination::ColorTable;
            colors_.clear();
        } else if (word == "fldinst") {
            state_.destination = Destination::FieldInstruction;
            fieldInstruction_.clear();
        } else if (word == "fldrslt") {
            beginFieldResult();
        } else if (word == "pict" || word == "object") {
            addRun(Run::Type::Object).object = readRtfPicture(tokens_, groupStart_, pictureMemory_);
            closeGroup();
        } else if ((ignorable && word != "shppict") || std::ranges::count(skippedGroups, word) > 0) {
            tokens_.skipGroup();
            closeGroup();
        } else {
            return false;
        }
        return true;
    }

    void readWord(std::string_view word, std::optional<int> number)
    {
        const int value = number.value_or(0);
        if (state_.destination == Destination::ColorTable)
            readColorWord(word, value);
        else if (state_.destination == Destination::FontTable && word == "f")
            fontBeingNamed_ = value;
        else if (!readTextWord(word, value) && !readTableWord(word, value))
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

    bool readTextWord(std::string_view word, int value)
    {
        if (word == "par" || word == "line") {
            if (state_.hidden)
                addText(word == "par" ? u"\r"_qs : u"\v"_qs);
            else
                addRun(word == "par" ? Run::Type::ParagraphBreak : Run::Type::LineBreak);
        } else if (word == "u") {
            // A signed 16-bit code unit; anything beyond that is no character.
            const bool isUnit =
                value >= std::numeric_limits<std::int16_t>::min() && value <= std::numeric_limits<std::uint16_t>::max();
            addText(isUnit ? QChar(char16_t(value)) : QChar(QChar::ReplacementCharacter));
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

    bool readTableWord(std::string_view word, int value)
    {
        if (word == "trowd") {
            beginRow();
            row_.rightEdges.clear();
        } else if (word == "intbl") {
            beginRow();
        } else if (word == "cellx") {
            if (row_.rightEdges.size() < mostColumns)
                row_.rightEdges.push_back(std::clamp(value, 0, largestPageTwips));
        } else if (word == "trgaph") {
            row_.cellGap = std::clamp(value, 0, widestCellGap);
        } else if (word == "cell") {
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
            state_.paragraph = {};
        else if (word == "v")
            state_.hidden = number != 0;
        else if (word == "deff")
            defaultFont_ = value;
        else if (word == "f")
            selectFont(value);
        else if (word == "cf")
            state_.characters.setForeground(value >= 0 && value < std::ssize(colors_) ? colors_[value] : Qt::black);
        else if (!applyCharWord(state_.characters, word, number))
            applyParagraphWord(state_.paragraph, word, value);
    }

    void resetCharacters()
    {
        const QString link = state_.characters.anchorHref();
        state_.characters = {};
        state_.characters.setForeground(Qt::black);
        state_.hidden = false;
        selectFont(defaultFont_);
        if (!link.isEmpty())
            linkTo(link);
    }

    void selectFont(int number)
    {
        if (const auto font = fonts_.find(number); font != fonts_.end())
            state_.characters.setFontFamilies({font->second.section(u';', 0, 0).trimmed()});
    }

    void beginFieldResult()
    {
        static const QRegularExpression hyperlink(uR"(HYPERLINK\s+"?([^"]*))"_qs);
        if (const auto match = hyperlink.match(std::exchange(fieldInstruction_, {})); match.hasMatch())
            linkTo(match.captured(1).trimmed());
    }

    void linkTo(const QString& address)
    {
        state_.characters.setAnchor(true);
        state_.characters.setAnchorHref(address);
        state_.characters.setFontUnderline(true);
        state_.characters.setForeground(Qt::blue);
    }

    void addBytes(std::string_view bytes)
    {
        const auto fallback = std::min<std::size_t>(fallbackLeft_, bytes.size());
        fallbackLeft_ -= int(fallback);
        // Some writers leave a zero byte after the last brace; a zero character of the text is written as \u0.
        std::string text(bytes.substr(fallback));
        std::erase(text, '\0');
        if (!text.empty())
            addText(QString::fromStdString(decodeText(std::move(text))));
    }

    void addText(const QString& text)
    {
        switch (state_.destination) {
        case Destination::Body:
            addBodyText(text);
            break;
        case Destination::FontTable:
            fonts_[fontBeingNamed_] += text;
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
        const Run::Type type = state_.hidden ? Run::Type::Hidden : Run::Type::Text;
        const bool continues =
            !flow_.empty() && flow_.back().type == type && (state_.hidden || flow_.back().format == state_.characters);
        (continues ? flow_.back() : addRun(type)).text += text;
    }

    Run& addRun(Run::Type type)
    {
        Run& run = flow_.emplace_back();
        run.type = type;
        run.format = state_.characters;
        run.paragraph = lastParagraph_ = state_.paragraph;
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
        table->push_back({std::exchange(row_.cells, {}), row_.rightEdges, row_.cellGap});
    }

    RtfTokenizer tokens_;
    State state_;
    std::vector<State> outer_;
    std::size_t groupStart_ = 0;
    bool ignorable_ = false;
    int fallbackLeft_ = 0;

    std::map<int, QString> fonts_;
    int fontBeingNamed_ = 0;
    int defaultFont_ = 0;
    std::vector<QColor> colors_;
    QColor colorBeingRead_ = Qt::black;
    QString fieldInstruction_;

    RichContent content_;
    Flow flow_;
    QTextBlockFormat lastParagraph_;
    TableRow row_;
    bool inRow_ = false;
    std::size_t tableColumns_ = 0; ///< of the table that content_ ends with
    std::size_t tableCells_ = 0;
    PictureAllowance pictureMemory_;
};

} // namespace

RichContent readRtf(std::string_view rtf)
{
    return RtfReader(rtf).read();
}

RichContent readRtfDocument(std::string_view rtf)
{
    RichContent content = readRtf(rtf);
    if (Flow* last = content.empty() ? nullptr : std::get_if<Flow>(&content.back()))
        dropFinalParagraphBreak(*last);
    return content;
}

} // namespace tavrik
