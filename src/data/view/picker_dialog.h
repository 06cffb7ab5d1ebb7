/// What the picker dialogs share: one open at a time, a list of names with icons, and a place near their target.
#pragma once

#include <QDialog>

#include <optional>
#include <string>
#include <string_view>

class QListWidget;
class QListWidgetItem;
class QVBoxLayout;

namespace tavrik {

class PickerDialog : public QDialog {
public:
    /// `name` is the object name, by which tests and the frame find the picker.
    PickerDialog(const char* name, QWidget* parent);

    /// Makes this the one open picker, and shows it. One that does not take the focus leaves the window that the
    /// user works in active.
    void open(bool takeFocus = true);

    /// Puts the dialog with its top left corner at a point of `host` (the screen when null), kept on the screen.
    void placeAt(QWidget* host, QPoint point);

protected:
    QListWidgetItem* addLine(std::string_view text, std::string_view icon, int data = 0);
    /// The text of the current line, cut at " (", or nothing when there is none.
    std::optional<std::string> currentText() const;
    /// What the user typed or else the current line, cut at " (" and trimmed; nothing, after a message, when that is
    /// empty.
    std::optional<std::string> chosenName(std::string_view typed) const;
    /// Puts the dialog next to the mouse cursor, kept on the screen.
    void placeAtCursor();

    QListWidget* list_;
    QVBoxLayout* layout_;
};

/// The text of a line up to " (", where a picker's note begins.
std::string withoutNote(std::string_view line);

} // namespace tavrik
