#include "documents/buttons.h"
#include "documents/document.h"
#include "documents/marker.h"
#include "documents/output.h"
#include "documents/passages.h"
#include "documents/pictures.h"
#include "shell/not_built.h"

#include <cstdlib>

#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace tavrik {

[[gnu::weak]] Document::Document(QObject* parent)
{
    notBuilt("Document::Document");
}
[[gnu::weak]] auto Document::setEditor(Editor editor) -> void
{
    notBuilt("Document::setEditor");
}
[[gnu::weak]] auto Document::selection() const -> QTextCursor
{
    notBuilt("Document::selection");
    return {};
}
[[gnu::weak]] auto Document::select(const QTextCursor& range) -> void
{
    notBuilt("Document::select");
}
[[gnu::weak]] auto Document::select(int start, int end) -> void
{
    notBuilt("Document::select");
}
[[gnu::weak]] auto Document::moveToStart() -> void
{
    notBuilt("Document::moveToStart");
}
[[gnu::weak]] auto Document::moveToEnd() -> void
{
    notBuilt("Document::moveToEnd");
}
[[gnu::weak]] auto Document::range(int start, int end) const -> QTextCursor
{
    notBuilt("Document::range");
    return {};
}
[[gnu::weak]] auto Document::wholeRange() const -> QTextCursor
{
    notBuilt("Document::wholeRange");
    return {};
}
[[gnu::weak]] auto Document::insertRtf(std::string_view rtf) -> void
{
    notBuilt("Document::insertRtf");
}
[[gnu::weak]] auto Document::insertPlain(std::string_view text) -> void
{
    notBuilt("Document::insertPlain");
}
[[gnu::weak]] auto Document::insertImage(const QImage& image) -> void
{
    notBuilt("Document::insertImage");
}
[[gnu::weak]] auto Document::insertLineBreak() -> void
{
    notBuilt("Document::insertLineBreak");
}
[[gnu::weak]] auto Document::text() const -> std::string
{
    notBuilt("Document::text");
    return {};
}
[[gnu::weak]] auto Document::selectedText() const -> std::string
{
    notBuilt("Document::selectedText");
    return {};
}
[[gnu::weak]] auto Document::announceButton() -> void
{
    notBuilt("Document::announceButton");
}
[[gnu::weak]] auto Document::loadResource(int type, const QUrl& name) -> QVariant
{
    notBuilt("Document::loadResource");
    return {};
}
[[gnu::weak]] auto traceDocument() -> Document&
{
    notBuilt("traceDocument");
    std::abort();
}
[[gnu::weak]] auto reportDocument() -> Document&
{
    notBuilt("reportDocument");
    std::abort();
}
[[gnu::weak]] auto guideDocument() -> Document&
{
    notBuilt("guideDocument");
    std::abort();
}
[[gnu::weak]] auto markerDocument(MarkerDoc which) -> Document&
{
    notBuilt("markerDocument");
    std::abort();
}
[[gnu::weak]] auto appendToTrace(std::string_view text, const QColor& color) -> void
{
    notBuilt("appendToTrace");
}
[[gnu::weak]] auto showRunOutput(OutputDoc target, std::string_view text) -> void
{
    notBuilt("showRunOutput");
}
[[gnu::weak]] auto showRunBitmap(OutputDoc target, std::string_view bmpBytes) -> void
{
    notBuilt("showRunBitmap");
}
[[gnu::weak]] auto loadDibFromBytes(Document& document, std::string_view bmpBytes) -> bool
{
    notBuilt("loadDibFromBytes");
    return {};
}
[[gnu::weak]] auto loadDibFromHex(Document& document, std::string_view literal) -> bool
{
    notBuilt("loadDibFromHex");
    return {};
}
[[gnu::weak]] auto saveBitmapFile(const QImage& image, const std::string& path) -> bool
{
    notBuilt("saveBitmapFile");
    return {};
}
[[gnu::weak]] auto buttonKindName(ButtonKind kind) -> std::string_view
{
    notBuilt("buttonKindName");
    return {};
}
[[gnu::weak]] auto kindHasStop(ButtonKind kind) -> bool
{
    notBuilt("kindHasStop");
    return {};
}
[[gnu::weak]] auto ButtonMarker::make(std::string_view payload, std::string_view caption, std::string_view key,
                                      ButtonKind kind) -> ButtonMarker
{
    notBuilt("ButtonMarker::make");
    return {};
}
[[gnu::weak]] auto ButtonMarker::parse(std::string_view head) -> std::optional<ButtonMarker>
{
    notBuilt("ButtonMarker::parse");
    return {};
}
[[gnu::weak]] auto ButtonMarker::head() const -> std::string
{
    notBuilt("ButtonMarker::head");
    return {};
}
[[gnu::weak]] auto ButtonMarker::payload() const -> std::string
{
    notBuilt("ButtonMarker::payload");
    return {};
}
[[gnu::weak]] auto ButtonMarker::hasKey(std::string_view other) const -> bool
{
    notBuilt("ButtonMarker::hasKey");
    return {};
}
[[gnu::weak]] auto splitMarkedText(std::string_view text) -> std::vector<std::variant<std::string, ButtonMarker>>
{
    notBuilt("splitMarkedText");
    return {};
}
[[gnu::weak]] auto DocButton::exists() const -> bool
{
    notBuilt("DocButton::exists");
    return {};
}
[[gnu::weak]] auto buttonAt(const Document& document, int position) -> std::optional<DocButton>
{
    notBuilt("buttonAt");
    return {};
}
[[gnu::weak]] auto docButtons(const Document& document) -> std::vector<DocButton>
{
    notBuilt("docButtons");
    return {};
}
[[gnu::weak]] auto insertMarker(Document& document, std::string_view payload, std::string_view caption,
                                std::string_view key, ButtonKind kind) -> void
{
    notBuilt("insertMarker");
}
[[gnu::weak]] auto insertPassage(QTextCursor range, std::string_view passage, std::string_view name) -> void
{
    notBuilt("insertPassage");
}
[[gnu::weak]] auto rewriteMarker(Document& document, DocButton& button, std::string_view payload,
                                 std::string_view caption) -> void
{
    notBuilt("rewriteMarker");
}
[[gnu::weak]] auto execSetButton() -> void
{
    notBuilt("execSetButton");
}
[[gnu::weak]] auto MarkerEntry::line() const -> std::string
{
    notBuilt("MarkerEntry::line");
    return {};
}
[[gnu::weak]] auto listMarkers(MarkerDoc which) -> std::vector<MarkerEntry>
{
    notBuilt("listMarkers");
    return {};
}
[[gnu::weak]] auto encapsulatePassage(MarkerDoc which, std::string_view name) -> void
{
    notBuilt("encapsulatePassage");
}
[[gnu::weak]] auto collapsePassage(MarkerDoc which, std::string_view name) -> void
{
    notBuilt("collapsePassage");
}
[[gnu::weak]] auto expandMarker(std::string_view key, MarkerDoc which) -> void
{
    notBuilt("expandMarker");
}
[[gnu::weak]] auto expandMarker(const DocButton& button) -> void
{
    notBuilt("expandMarker");
}
[[gnu::weak]] auto expandAllMarkers(MarkerDoc which) -> void
{
    notBuilt("expandAllMarkers");
}

} // namespace tavrik
