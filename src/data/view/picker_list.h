#pragma once

#include <QDialog>

#include <functional>
#include <optional>
#include <string>
#include <vector>

class QListWidget;

namespace tavrik {

/// The small list that a picker shows beside what it fills: names in an order that ignores case, each with the
/// picker's mark. A double click chooses a line.
class PickerList : public QDialog {
public:
    explicit PickerList(QWidget* owner);

    void setNames(const std::vector<std::string>& names);
    /// Adds a line after the sorted ones.
    void appendName(const std::string& name);
    /// The chosen line's text up to " (", or nothing when no line is current.
    std::optional<std::string> currentName() const;
    /// Makes the first line that begins with `prefix`, in any case, current, or else none. Tells whether there is one.
    bool selectPrefix(const std::string& prefix);
    /// Moves the current line by `step`; above the first there is none.
    void stepSelection(int step);
    int count() const;

    /// Stands at a point of the screen, within the screen.
    void placeAt(QPoint global);
    /// Becomes the one open picker, in place of any other.
    void showAsPicker();

    std::function<void()> onChoose;

protected:
    QListWidget& list() const { return *list_; }

private:
    QListWidget* list_;
};

} // namespace tavrik
