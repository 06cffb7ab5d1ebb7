#pragma once

#include "documents/source_colors.h"
#include "documents/view/document_window.h"
#include "documents/view/run_selection.h"
#include "platform/text.h"

namespace tavrik {

/// The commands on source text that the Pads, the Formula window and the Trace share.
class SourceWindow : public DocumentWindow {
public:
    bool command(Cmd id, const CommandArgument& argument = {}) override;

    /// Replaces the whole text by coloured source.
    void setSource(std::string_view source);

    /// Puts a file's text in: SQL in place of the whole text, Python at the selection. False when the user keeps the
    /// text that SQL would replace. The text is saved again in the file's encoding.
    bool loadSource(std::string_view source, TextEncoding encoding = TextEncoding::Utf8);

    /// Replaces the text by the lines that the current interpreter has run, once the user agrees to lose changes.
    void showHistory();

protected:
    using DocumentWindow::DocumentWindow;

    virtual Language language() const { return Language::Python; }

    /// Runs the selection, or else the whole text.
    virtual void run(RunMode mode);
    /// How Python's tracebacks name the text run from here; empty for its own name.
    virtual std::string sourceName() const { return {}; }

    /// Replaces the selection by coloured source.
    void insertSource(std::string_view source, const AttributeTest& hasAttribute = {});

    void pasteText(const QMimeData& source) override;

private:
    void saveText();
    void saveClipboardBitmap();
    void pasteHtml();

    bool crLfLines_ = false;                     ///< the source came with CR LF line ends, and is saved with them
    TextEncoding encoding_ = TextEncoding::Utf8; ///< that of the file last loaded, in which the text is saved
};

} // namespace tavrik
