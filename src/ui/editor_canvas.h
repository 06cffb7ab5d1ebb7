#pragma once

#include "shell/shell.h"
#include "ui/canvas.h"

namespace tavrik {

class EditorCanvas;
struct CanvasGeometry;
struct EditBuffer;
struct Interaction;

/// What the mouse and the keys that both editing canvases share do. The diagram view carries them out for the diagram
/// canvas and the sheet canvas alike, since a press on either may end an edit, a pick or a drop begun on the other.
/// The point of the mouse is the canvas's `Interaction::mouse`.
struct EditorInput {
    /// A key that the canvas left to the shared keys and the in-place editor. False when it means nothing here.
    bool (*key)(EditorCanvas& canvas, const QKeyEvent& event);
    void (*press)(EditorCanvas& canvas, Qt::MouseButton button, bool control);
    void (*release)(EditorCanvas& canvas, Qt::MouseButton button);
    void (*doubleClick)(EditorCanvas& canvas);
    void (*move)(EditorCanvas& canvas, bool leftButtonDown);
    /// Notches count downwards.
    void (*wheel)(EditorCanvas& canvas, int notches);
    /// Fits the page extents to the size that the canvas published.
    void (*fitPage)(CanvasGeometry& geometry);
};

/// What the diagram canvas and the spreadsheet canvas have in common: the mouse, and the keys of the in-place editor.
class EditorCanvas : public Canvas, public CommandTarget {
public:
    EditorCanvas(QWidget* parent, const EditorInput& input);

    /// Draws at once, unless painting is switched off; then the canvas keeps its last picture.
    void redraw();

    /// What the user is in the middle of doing with the mouse on this canvas.
    virtual Interaction& interaction() = 0;
    /// What the canvas knows of the diagram or sheet that it shows.
    virtual CanvasGeometry& canvasGeometry() = 0;
    /// The text that the keys edit in place.
    EditBuffer& editBuffer();

    /// Shows the edited text after it has changed.
    virtual void showEditedText() = 0;

protected:
    /// A key that means something of its own in this canvas. False leaves it to the in-place editor.
    virtual bool handleKey(const QKeyEvent& event) = 0;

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
    void fitExtents();

    const EditorInput& input_;
    int wheelRest_ = 0; ///< What a fine-grained wheel has turned since its last whole notch.
};

/// Whether the canvas area shows the spreadsheet.
bool inSheetMode();

/// Redraws the spreadsheet in sheet mode, else the diagram.
void redrawActiveCanvas();

bool isEnterKey(const QKeyEvent& event);
bool isTabKey(const QKeyEvent& event);

} // namespace tavrik
