#include "documents/view/source_window.h"

#include "documents/layout_budget.h"

#include "documents/embedded.h"
#include "documents/pictures.h"
#include "documents/rtf_writer.h"
#include "documents/source_text.h"
#include "documents/view/load_notice.h"
#include "elements/file_output.h"
#include "elements/messages.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/scope.h"
#include "platform/source_files.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "pylink/interpreters.h"
#include "shell/clipboard.h"
#include "shell/folders.h"
#include "shell/qt_text.h"
#include "shell/state.h"
#include "ui/prompts.h"

#include <QClipboard>
#include <QMimeData>
#include <algorithm>

namespace tavrik {

namespace {

/// Whether the lines of the source end in more than one way.
bool mixesLineEnds(std::string_view source)
{
    const auto first = firstLineEnd(source);
    for (std::size_t end = source.find_first_of("\r\n"); end != std::string_view::npos;
         end = source.find_first_of("\r\n", end + lineEndAt(source, end).size())) {
        if (lineEndAt(source, end) != *first)
            return true;
    }
    return false;
}

std::string_view lineEndName(std::string_view lineEnd)
{
    return lineEnd == "\r\n" ? "CR LF" : lineEnd == "\r" ? "CR" : "LF";
}

/// A kind of text file that a window can save.
struct SourceFormat {
    const char* title;
    const char* filter;
    std::string_view suffix;
    std::string_view savedMessage;
};

constexpr SourceFormat pythonFormat{"Save Python Source File", "Python Files (*.py)", "py",
                                    "\n..Save Python Source file: [%s]  %d bytes"};
constexpr SourceFormat sqlFormat{"Save SQL Source File", "SQL Files (*.sql)", "sql",
                                 "\n..Save sql Source file: [%s]  %d bytes"};
constexpr SourceFormat htmlFormat{"Save Python Source as Highlighted HTML", "HTML/PHP Files (*.htm *.html *.php)",
                                  "html", "\n..Save Python Source file as Highlighted HTML: [%s]  %d bytes"};

const SourceFormat& formatOf(Language language)
{
    return language == Language::Sql ? sqlFormat : pythonFormat;
}

std::optional<std::string> askPath(const SourceFormat& format, const std::string& offered)
{
    return shell().askSaveFile({format.title, format.filter, offered, std::string(format.suffix)});
}

bool writeSource(const SourceFormat& format, const std::string& path, const std::string& bytes)
{
    if (!writeSz(bytes, path))
        return false;
    if (const std::string extension = extensionOf(path); trimLeft(extension, ".") != format.suffix)
        printOutf("\n..Non standard extension '%s'", extension);
    printOutf(format.savedMessage, path, bytes.size());
    return true;
}

std::string characterText(char32_t character)
{
    return fromCodePoints(std::u32string(1, character));
}

std::string_view htmlFragment(std::string_view html)
{
    constexpr std::string_view opening = "<!--StartFragment-->";
    if (const std::size_t start = html.find(opening); start != std::string_view::npos)
        html.remove_prefix(start + opening.size());
    return html.substr(0, html.find("<!--EndFragment-->"));
}

std::string withCharacterReferences(std::string_view html)
{
    std::string ascii;
    for (const char32_t c : toCodePoints(html))
        ascii += c <= U'~' ? std::string(1, char(c)) : fmt::format("&#{};", std::uint32_t(c));
    return ascii;
}

} // namespace

bool SourceWindow::command(Cmd id, const CommandArgument& argument)
{
    switch (id) {
    case Cmd::Run:
        run(static_cast<RunMode>(argument.number), argument.output);
        break;
    case Cmd::LoadText:
        insertGivenText(argument.text);
        break;
    case Cmd::SaveText:
        saveText();
        break;
    case Cmd::SaveSelection:
        saveSelection();
        break;
    case Cmd::SaveSelectionAsHtml:
        if (const auto path = askPath(htmlFormat, folders().szPath))
            writeSource(htmlFormat, *path, pyToHtml(selectedText(), language()));
        break;
    case Cmd::CopySelectionAsHtml:
        setClipboardText(pyToHtml(selectedText(), language()));
        break;
    case Cmd::SaveClipboardBitmap:
        saveClipboardBitmap();
        break;
    case Cmd::PasteHtml:
        pasteHtml();
        break;
    case Cmd::CopyToReport:
        reportDocument().insertRtf(selectionToRtf(textCursor()));
        break;
    default:
        return DocumentWindow::command(id, argument);
    }
    return true;
}

void SourceWindow::setSource(std::string_view source)
{
    lineEnd_ = firstLineEnd(source).value_or("\n");
    encoding_ = {};
    loaded_.reset();
    // A long line or text brings the vertical scroll bar, whose narrower page would have Qt lay the text out a second
    // time: the bar comes before the text.
    const Qt::ScrollBarPolicy scrollBar = verticalScrollBarPolicy();
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    const ScopeExit restoreScrollBar([&] { setVerticalScrollBarPolicy(scrollBar); });
    // Nothing is laid out while the text goes in after the caret, which stays at the start; then the view lays out
    // what it shows, and the rest a piece at a time while it serves its events.
    const QSizeF page = doc().pageSize();
    doc().setPageSize(QSizeF(0, 0));
    selectAll();
    QTextCursor caret = textCursor();
    caret.removeSelectedText();
    caret.setKeepPositionOnInsert(true);
    setTextCursor(caret);
    QTextCursor end(&doc());
    {
        LoadNotice notice(*viewport(), "Loading into the Pad:  ");
        insertColoredSource(end, toQString(source), language(), textFormatOf(end.charFormat()),
                            [&](double done) { notice(done); });
    }
    // The anchor of the caret went along with the text.
    caret.setPosition(0);
    caret.setKeepPositionOnInsert(false);
    setTextCursor(caret);
    doc().setPageSize(page);
    doc().setModified(false);
}

bool SourceWindow::fitsPad(std::string_view source, bool replacing) const
{
    const std::size_t lines = (replacing ? 0 : screenLines(doc())) + screenLines(source);
    if (lines <= mostScreenLines)
        return true;
    printOutf("!The text is too long for a Pad: it would take about %zu lines, and a Pad lays out at most %zu.\n",
              lines, mostScreenLines);
    return false;
}

/// A coding line is a comment of the file's own language, which a Pad of the other language may show.
SourceComment SourceWindow::commentMark() const
{
    const std::string* file = titleFile();
    const bool sql = file && !file->empty() && extensionOf(*file) != ".rtf" ? equalsNoCase(extensionOf(*file), ".sql")
                                                                            : language() == Language::Sql;
    return sql ? SourceComment::DoubleDash : SourceComment::Hash;
}

/// The file becomes the window's whole text, once the user has saved or given up what it held.
bool SourceWindow::loadSource(const std::string& path, std::string bytes)
{
    SourceFile file =
        decodeSource(bytes, equalsNoCase(extensionOf(path), ".sql") ? SourceComment::DoubleDash : SourceComment::Hash);
    if (!fitsPad(file.text, true) || !mayReplace())
        return false;
    if (!file.doubt.empty())
        printOutf("!\"%s\" %s\n", path, file.doubt);
    setSource(file.text);
    if (mixesLineEnds(file.text))
        printOutf("!\"%s\" ends its lines in more than one way: saved after an edit, each line ends in %s, as its "
                  "first line does.\n",
                  path, lineEndName(lineEnd_));
    // The file is the window's now, and is saved as it was while the text it shows is unchanged.
    encoding_ = file.encoding;
    loaded_ = LoadedFile{sourceToSave(), std::move(bytes)};
    noteFileState(path);
    return true;
}

bool SourceWindow::loadSourceFile(const std::string& path)
{
    auto bytes = readFile(path);
    if (!bytes) {
        printOutf("!Cannot locate: %s (%s)\n", path, readFailureReason());
        return false;
    }
    return loadSource(path, std::move(*bytes));
}

/// SQL replaces the whole text; Python goes in at the selection, as one step that Undo takes back, so that nothing
/// is lost. Either way the window keeps its file, which the text is not.
void SourceWindow::insertGivenText(std::string_view source)
{
    if (language() == Language::Sql) {
        if (fitsPad(source, true) && mayReplace()) {
            setSource(source);
            doc().setModified(!source.empty());
        }
        return;
    }
    if (!fitsPad(source, false))
        return;
    const auto given = firstLineEnd(source);
    if (doc().isEmpty())
        lineEnd_ = given.value_or("\n");
    else if (given && lineEnd_ == "\n")
        lineEnd_ = *given;
    QTextCursor edit = textCursor();
    edit.beginEditBlock();
    // A text's first line begins a line of its own, and is not glued to the statement before it.
    QTextCursor start = textCursor();
    start.setPosition(start.selectionStart());
    if (!start.atBlockStart())
        insertSource("\n");
    insertSource(source);
    edit.endEditBlock();
    if (!source.empty())
        doc().setModified(true);
}

void SourceWindow::showHistory()
{
    if (mayReplace())
        setSource(join(fetchHistory(currentInterpreter()), ""));
}

void SourceWindow::run(RunMode mode, RunOutput)
{
    runSelection(doc(), mode, sourceName());
}

void SourceWindow::insertSource(std::string_view source, const AttributeTest& hasAttribute)
{
    const int start = textCursor().selectionStart();
    doc().insertPlain(source);
    colorSource(doc().range(start, textCursor().position()), language(), hasAttribute);
}

void SourceWindow::pasteText(const QMimeData& source)
{
    AttributeCache attributes;
    insertSource(cleanTranscript(source.text().toStdString()), attributes.test());
}

std::string SourceWindow::sourceToSave() const
{
    return lineEnd_ == "\n" ? text() : replaceAll(text(), "\n", lineEnd_);
}

std::optional<std::string> SourceWindow::bytesToSave(const std::string& path)
{
    std::string source = sourceToSave();
    if (loaded_ && source == loaded_->text)
        return loaded_->bytes;
    SourceEncoding encoding = encodingOfText(source, encoding_, commentMark());
    Encoded encoded = encodeSource(source, encoding);
    if (encoded.bytes)
        return encoded.bytes;
    const std::string missing = characterText(encoded.missing);
    const std::string question =
        fmt::format("{}, the encoding of \"{}\", has no \"{}\" (U+{:04X}).\n\nSave the file in UTF-8, with its coding "
                    "line, if it has one, naming UTF-8?",
                    encoding.name, path, missing, static_cast<std::uint32_t>(encoded.missing));
    if (askYesNoCancel(formatOf(language()).title, question) != Answer::Yes) {
        printOutf("!\"%s\" is not saved: its encoding, %s, has no \"%s\" (U+%04X).\n", path, encoding.name, missing,
                  static_cast<std::uint32_t>(encoded.missing));
        return std::nullopt;
    }
    // The window says what the file now is, so that its next save and Python read it alike.
    if (const auto name = findCodingName(text(), commentMark())) {
        const std::string shown = text();
        const int start = QString::fromStdString(shown.substr(0, name->start)).size();
        const int length = QString::fromStdString(shown.substr(name->start, name->length)).size();
        QTextCursor edit(&doc());
        edit.setPosition(start);
        edit.setPosition(start + length, QTextCursor::KeepAnchor);
        edit.insertText(QStringLiteral("utf-8"));
    }
    encoding_ = {};
    return encodeSource(sourceToSave(), encoding_).bytes;
}

bool SourceWindow::saveSourceTo(const std::string& path)
{
    if (!mayWriteOver(path))
        return false;
    const auto bytes = bytesToSave(path);
    if (!bytes || !writeSource(formatOf(language()), path, *bytes))
        return false;
    loaded_ = LoadedFile{sourceToSave(), *bytes};
    noteFileState(path);
    doc().setModified(false);
    return true;
}

/// A Pad that shows an RTF file is not offered that file for its plain text.
bool SourceWindow::saveText()
{
    std::string* file = titleFile();
    const bool offered = file && !file->empty() && extensionOf(*file) != ".rtf";
    const auto path = askPath(formatOf(language()), offered ? *file : folders().szPath);
    if (!path || !saveSourceTo(*path))
        return false;
    if (file)
        *file = *path;
    refreshCaption();
    return true;
}

/// The selection is a file of its own, which Python reads by a coding line in it or else as UTF-8.
void SourceWindow::saveSelection()
{
    const auto path = askPath(formatOf(language()), folders().szPath);
    if (!path)
        return;
    const std::string selection = selectedText();
    const SourceEncoding encoding = encodingOfText(selection, {}, commentMark());
    const Encoded encoded = encodeSource(selection, encoding);
    if (!encoded.bytes) {
        printOutf("!\"%s\" is not saved: its encoding, %s, has no \"%s\" (U+%04X).\n", *path, encoding.name,
                  characterText(encoded.missing), static_cast<std::uint32_t>(encoded.missing));
        return;
    }
    writeSource(formatOf(language()), *path, *encoded.bytes);
}

void SourceWindow::saveClipboardBitmap()
{
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull()) {
        printOut("!Clipboard does not contain a Bitmap.\n");
        return;
    }
    const std::string folder = joinPath(folders().szDataRoot, "DataSpace/Bitmaps");
    if (const auto path = shell().askSaveFile({"Save Bitmap Image", "BMP (*.bmp)", folder, "bmp"}))
        saveBitmapFile(image, *path);
}

void SourceWindow::pasteHtml()
{
    const QMimeData* clipboard = QGuiApplication::clipboard()->mimeData();
    if (!clipboard || !clipboard->hasHtml()) {
        printOut("!Clipboard format not supported.");
        return;
    }
    selectAll();
    doc().insertPlain(withCharacterReferences(htmlFragment(clipboard->html().toStdString())));
}

} // namespace tavrik
