#pragma once

#include "documents/source_colors.h"
#include "documents/view/document_window.h"
#include "documents/view/run_selection.h"
#include "platform/source_files.h"

namespace tavrik {

/// The commands on source text that the Pads, the Formula window and the Trace share.
class SourceWindow : public DocumentWindow {
public:
    bool command(Cmd id, const CommandArgument& argument = {}) override;

    /// Replaces the whole text by coloured source.
    void setSource(std::string_view source);

    /// Makes a file's text the whole text, once the user agrees to lose changes. False when the user keeps the text.
    /// The file is read as Python reads a source, and saved again in its encoding.
    bool loadSource(const std::string& path, std::string bytes);
    bool loadSourceFile(const std::string& path);
    /// Writes the text as a source file, in the encoding that Python reads it in. False when it is not saved.
    bool saveSourceTo(const std::string& path);
    /// Puts a text that no file holds in: SQL in place of the whole text, Python at the selection.
    void insertGivenText(std::string_view source);

    /// Replaces the text by the lines that the current interpreter has run, once the user agrees to lose changes.
    void showHistory();

protected:
    using DocumentWindow::DocumentWindow;

    virtual Language language() const { return Language::Python; }

    /// Runs the selection, or else the whole text. `output` is where the command that asked for the run sends what
    /// the mode leaves open.
    virtual void run(RunMode mode, RunOutput output);
    /// How Python's tracebacks name the text run from here; empty for its own name.
    virtual std::string sourceName() const { return {}; }

    /// Replaces the selection by coloured source.
    void insertSource(std::string_view source, const AttributeTest& hasAttribute = {});

    void pasteText(const QMimeData& source) override;

    /// Saves the whole text as a source file under a name that the user gives.
    bool saveText();

private:
    /// Whether a Pad can lay out the text, in place of its own or beside it; says in red when not.
    bool fitsPad(std::string_view source, bool replacing) const;
    void saveSelection();
    SourceComment commentMark() const;
    /// The whole text with the line ends that its file has.
    std::string sourceToSave() const;
    /// Nothing when the encoding has no place for a character and the user does not let UTF-8 take its place.
    std::optional<std::string> bytesToSave(const std::string& path);
    void saveClipboardBitmap();
    void pasteHtml();

    std::string_view lineEnd_ = "\n"; ///< the line end of the source's file, with which every line is saved
    SourceEncoding encoding_;         ///< that of the file last loaded or saved

    /// A file as it was loaded or saved: where the text is the same, so are the bytes.
    struct LoadedFile {
        std::string text;
        std::string bytes;
    };
    std::optional<LoadedFile> loaded_;
};

} // namespace tavrik
