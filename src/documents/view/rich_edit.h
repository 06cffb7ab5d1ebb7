#pragma once

#include "documents/document.h"

#include <QPointer>
#include <QTextEdit>

namespace tavrik {

/// The editor of every document: a QTextEdit whose clipboard speaks RTF, so that buttons and pictures survive it.
class RichEdit : public QTextEdit {
public:
    RichEdit(Document& document, QWidget* parent);
    ~RichEdit() override;

    Document& doc() const { return *document_; }

    /// Plain text with line feeds for line ends.
    std::string text() const { return doc().text(); }
    std::string selectedText() const { return doc().selectedText(); }
    bool hasSelection() const { return textCursor().hasSelection(); }

    /// The editor of the active view is white; the others take `inactiveBkColor`.
    void setActiveBackground(bool active);

    void deleteSelection();
    /// Selects the whole text, once the layout has reached its end.
    void selectAll();
    /// Lays the text out down to `position`, a piece at a time with a notice, unless the layout is there already.
    void reach(int position);

    /// Undo and Redo; a large step says how far it has come while it is laid out again.
    void undoEdit();
    void redoEdit();

protected:
    struct Look {
        int fontHeight;
        int leftMargin;
        int tabColumns;
    };

    void setLook(const Look& look);

    /// Called when a button was inserted or rewritten.
    virtual void buttonWritten() {}
    virtual void pasteText(const QMimeData& source);

    /// A key with Alt is a command for the menus, and types nothing.
    void keyPressEvent(QKeyEvent* event) override;
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    QPointer<Document> document_;
    int caretBefore_ = 0;
    bool movingByLine_ = false;

    /// The caret passes over the joint between two pieces of a table, as it passes from row to row of one table.
    void stepOverJoint();
};

} // namespace tavrik
