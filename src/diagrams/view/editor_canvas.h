#pragma once

#include "shell/shell.h"
#include "ui/canvas.h"

namespace tavrik {

struct CanvasGeometry;
struct EditBuffer;
struct Interaction;

/// What the diagram canvas and the spreadsheet canvas have in common: the mouse, and the keys of the in-place editor.
class EditorCanvas : public Canvas, public CommandTarget {
public:
    explicit EditorCanvas(QWidget* parent);

    /// Draws at once, unless painting is switched off; then the canvas keeps its last picture.
    void redraw();

    /// What the user is in the middle of doing with the mouse on this canvas.
    virtual Interaction& interaction() = 0;
    /// What the canvas knows of the diagram or sheet that it shows.
    virtual CanvasGeometry& canvasGeometry() = 0;
    /// The text that the keys edit in place.
    EditBuffer& editBuffer();

protected:
    /// A key that means something of its own in this canvas. False leaves it to the in-place editor.
    virtual bool handleKey(const QKeyEvent& event) = 0;

    /// Shows the edited text after it has changed.
    virtual void showEditedText() = 0;

    /// Tells the painters and the page extents how large the canvas is.
    void publishSize();

    void keyPressEvent(QKeyEvent* event) override;
    void inputMethodEvent(QInputMethodEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    bool handleCommonKey(int key);
    bool handleEditingKey(const QKeyEvent& event);
    void escape();
    void goHome();
    void scrollTextLines(int lines);
    void fitExtents();

    int wheelRest_ = 0; ///< What a fine-grained wheel has turned since its last whole notch.
};

/// Whether the canvas area shows the spreadsheet.
bool inSheetMode();

/// Redraws the spreadsheet in sheet mode, else the diagram.
void redrawActiveCanvas();

bool isEnterKey(const QKeyEvent& event);
bool isTabKey(const QKeyEvent& event);

} // namespace tavrik
