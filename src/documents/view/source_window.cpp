#include "documents/view/source_window.h"

#include "documents/layout_budget.h"

#include "documents/pictures.h"
#include "documents/rtf_writer.h"
#include "documents/source_text.h"
#include "elements/file_output.h"
#include "elements/messages.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "pylink/interpreters.h"
#include "shell/clipboard.h"
#include "shell/folders.h"
#include "shell/state.h"

#include <QClipboard>
#include <QMimeData>
#include <algorithm>

namespace tavrik {

namespace {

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

/// The first character that Windows-1252 has no place for.
std::string firstUnwritable(std::string_view text)
{
    for (const char32_t character : toCodePoints(text)) {
        const std::string one = fromCodePoints(std::u32string(1, character));
        if (!toWindows1252(one))
            return one;
    }
    return {};
}

/// The path, once the file is written. It is written in `encoding`, or else in UTF-8, which `encoding` then becomes.
std::optional<std::string> askAndSave(const std::string& text, const SourceFormat& format, const std::string& offered,
                                      TextEncoding& encoding)
{
    const auto path = shell().askSaveFile({format.title, format.filter, offered, std::string(format.suffix)});
    if (!path)
        return std::nullopt;
    const std::optional<std::string> encoded = encodeText(text, encoding);
    const std::string& bytes = encoded ? *encoded : text;
    if (!writeSz(bytes, *path))
        return std::nullopt;
    if (!encoded) {
        printOutf("!\"%s\" is saved in UTF-8, since Windows-1252, in which it was read, has no \"%s\". A coding line "
                  "in it that names Windows-1252 no longer holds.\n",
                  *path, firstUnwritable(text));
        encoding = TextEncoding::Utf8;
    }
    if (const std::string extension = extensionOf(*path); trimLeft(extension, ".") != format.suffix)
        printOutf("\n..Non standard extension '%s'", extension);
    printOutf(format.savedMessage, *path, bytes.size());
    return path;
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
        run(static_cast<RunMode>(argument.number));
        break;
    case Cmd::LoadText:
        loadSource(argument.text);
        break;
    case Cmd::SaveText:
        saveText();
        break;
    case Cmd::SaveSelection: {
        TextEncoding encoding = encoding_;
        askAndSave(selectedText(), formatOf(language()), szPath, encoding);
        break;
    }
    case Cmd::SaveSelectionAsHtml: {
        TextEncoding encoding = TextEncoding::Utf8;
        askAndSave(pyToHtml(selectedText(), language()), htmlFormat, szPath, encoding);
        break;
    }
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
    crLfLines_ = contains(source, "\r\n");
    encoding_ = TextEncoding::Utf8;
    selectAll();
    insertSource(source);
    doc().moveToStart();
    doc().setModified(false);
}

/// SQL replaces the whole text; Python goes in at the selection, so that nothing is lost.
bool SourceWindow::loadSource(std::string_view source, TextEncoding encoding)
{
    if (const std::size_t lines = screenLines(doc()) + screenLines(source); lines > mostScreenLines) {
        printOutf("!The text is too long for a Pad: it would take about %zu lines, and a Pad lays out at most %zu.\n",
                  lines, mostScreenLines);
        return false;
    }
    if (language() == Language::Sql || doc().isEmpty()) {
        if (!mayReplace())
            return false;
        setSource(source);
    } else {
        crLfLines_ = crLfLines_ || contains(source, "\r\n");
        // A file's first line begins a line of its own, and is not glued to the statement before it.
        QTextCursor start = textCursor();
        start.setPosition(start.selectionStart());
        if (!start.atBlockStart())
            insertSource("\n");
        insertSource(source);
        doc().setModified(true);
    }
    // The file is the Pad's now, and is saved as it was.
    encoding_ = encoding;
    return true;
}

void SourceWindow::showHistory()
{
    if (mayReplace())
        setSource(join(fetchHistory(currentInterpreter()), ""));
}

void SourceWindow::run(RunMode mode)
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

/// A Pad that shows an RTF file is not offered that file for its plain text.
void SourceWindow::saveText()
{
    std::string& file = padFileName.at(activePad);
    const std::string source = crLfLines_ ? replaceAll(text(), "\n", "\r\n") : text();
    const auto path = askAndSave(source, formatOf(language()),
                                 file.empty() || extensionOf(file) == ".rtf" ? szPath : file, encoding_);
    if (!path)
        return;
    file = *path;
    doc().setModified(false);
    refreshCaption();
}

void SourceWindow::saveClipboardBitmap()
{
    const QImage image = QGuiApplication::clipboard()->image();
    if (image.isNull()) {
        printOut("!Clipboard does not contain a Bitmap.\n");
        return;
    }
    const std::string folder = joinPath(szDataRoot, "DataSpace/Bitmaps");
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
