/*
 * Offers completions for a placeholder begun with "$" in the active editor, in a small window that
 * leaves the keyboard to the editor. placeholderEntries looks only at the text before the caret
 * and gives the placeholders after a bare "$", or the modifiers once a letter follows. The window
 * fills itself from that after each change of the document, and closes when there is nothing left
 * to offer. A choice is typed into the editor letter by letter, so the next list follows from the
 * text itself.
 */
#include "frame/placeholder_list.h"

#include "documents/view/code_window.h"
#include "shell/interaction.h"
#include "shell/qt_text.h"
#include "shell/shell.h"
#include "ui/picker.h"
#include "ui/placement.h"

#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QStyle>
#include <QTextDocument>
#include <QTextLayout>
#include <QVBoxLayout>

#include <fmt/format.h>

#include <cmath>

namespace tavrik {

namespace {

// Leads an entry whose letter is already typed. placeholderEntries adds it, and fill takes it off
// and disables the item.
constexpr char presentMark = '?';

// An entry is its letter, a tab and a description; matching reads the first character, and a
// choice types what comes before the tab.
const std::vector<std::string> placeholders = [] {
    std::vector<std::string> list = {"X\tSelected X DataFrame/Columns",
                                     "Y\tSelected Y DataFrame/Columns",
                                     "Z\tSelected Z DataFrame/Columns",
                                     "T\tMethod Target",
                                     "R\tRequest destination for Results",
                                     "Q\tAssemblage of default input arguments",
                                     "S\tSet command"};
    for (char letter = 'A'; letter <= 'J'; ++letter)
        list.push_back(fmt::format("{}\tUser assignable placeholder", letter));
    return list;
}();

const std::vector<std::string> columnModifiers = {
    "M\tAccept multiple arguments (separated with commas)",
    "Q\tAdd double quotes to each argument if none",
    "I\tOnly include columns that contain only integers",
    "N\tInclude only the column names",
    "A\tUse the dot representation of arguments: df.xyz",
    "G\tGroup multiple column arguments within brackets: df['abc','xyz']",
    "D\tInclude name of DataFrame only",
    "O\tThis entry is optional (remove redundant commas)",
    "L\tConvert DataFrame argument to List",
    "C\tCount: number of rows",
};
// M, Q and C, picked by position, so moving rows of columnModifiers changes this list. It must
// stay below that one, since the two are initialised in order.
const std::vector<std::string> userModifiers = {columnModifiers[0], columnModifiers[1], columnModifiers[9]};

const std::vector<std::string>* modifiersOf(char placeholder)
{
    // x, y and z count in both cases, a to j in lower case. T, R, Q and S have no modifiers and
    // give null.
    if (std::string_view("xyzXYZ").find(placeholder) != std::string_view::npos)
        return &columnModifiers;
    if (placeholder >= 'a' && placeholder <= 'j')
        return &userModifiers;
    return nullptr;
}

/// The width of an entry as the list draws it: its tab reaches the next tab stop of the item's text layout.
int entryWidth(const QFont& font, const QString& entry)
{
    QTextLayout layout(entry, font);
    layout.beginLayout();
    const QTextLine line = layout.createLine();
    layout.endLayout();
    return static_cast<int>(std::ceil(line.naturalTextWidth()));
}

/// What the active editor holds on the caret's line before the caret.
std::string typedBeforeCaret()
{
    QTextCursor caret = activeEditor().textCursor();
    return caret.block().text().left(caret.positionInBlock()).toStdString();
}

class PlaceholderList : public QDialog, public EditorPicker {
public:
    PlaceholderList() : QDialog(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus)
    {
        setAttribute(Qt::WA_ShowWithoutActivating);
        setObjectName("placeholderList");
        list_ = new QListWidget(this);
        list_->setFocusPolicy(Qt::NoFocus);
        list_->setTextElideMode(Qt::ElideRight);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->addWidget(list_);
        connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) {
            // choose reads the current item, so the clicked one has to be made current first.
            list_->setCurrentItem(item);
            choose();
        });
        // Wide enough for the longest description, so that none is cut.
        const QFontMetrics metrics(list_->font());
        int widest = 0;
        // Both lists are measured at once, because the window keeps its size when modifiers
        // replace the placeholders. userModifiers are rows of columnModifiers and need no
        // measuring.
        for (const auto* entries : {&placeholders, &columnModifiers})
            for (const std::string& entry : *entries)
                widest = std::max(widest, entryWidth(list_->font(), toQString(entry)));
        const int margins = 2 * (list_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, list_) + 1) +
                            2 * list_->frameWidth() + list_->style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        resize(widest + margins + 2 * metrics.averageCharWidth(), metrics.height() * 12);
        fill();
        // What the user types past the list counts like a choice.
        connect(activeEditor().document(), &QTextDocument::contentsChanged, this, [this] { fill(); });
        // The list belongs to the editor that opened it, and goes when another view takes the keyboard.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            // now is null when the whole application loses the focus, and the list then stays.
            if (now != nullptr && now != &activeEditor() && !isAncestorOf(now))
                close();
        });
    }

    void editorKey(PickerKey key, std::string_view) override
    {
        switch (key) {
        case PickerKey::Up:
            return step(-1);
        case PickerKey::Down:
            return step(1);
        case PickerKey::Tab:
            return choose();
        case PickerKey::Refresh:
            return fill();
        case PickerKey::Return:
            return;
        }
    }

private:
    void fill()
    {
        list_->clear();
        const std::vector<std::string> entries = placeholderEntries(typedBeforeCaret());
        if (entries.empty()) {
            close();
            return;
        }
        for (const std::string& entry : entries) {
            const bool present = entry.starts_with(presentMark);
            auto* item = new QListWidgetItem(toQString(present ? entry.substr(1) : entry), list_);
            item->setSizeHint({0, std::max(18, QFontMetrics(list_->font()).height() + 4)});
            if (present)
                item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsSelectable));
        }
    }

    void step(int by)
    {
        // Nothing is current after a fill, so the row is -1 and the first step in either direction
        // lands on row 0. The clamp needs at least one row, and fill closes an empty list.
        const int row = std::clamp(list_->currentRow() + by, 0, list_->count() - 1);
        list_->setCurrentRow(row);
    }

    void choose()
    {
        const QListWidgetItem* item = list_->currentItem();
        // Also bars disabled items, which the arrow keys can still make current.
        if (item == nullptr || !(item->flags() & Qt::ItemIsEnabled))
            return;
        // Copied out before typing, since each typed letter changes the document, which runs fill
        // and deletes the item.
        const QString letters = item->text().section(u'\t', 0, 0).toLower();
        for (const QChar letter : letters)
            activeEditor().typeChar(letter.unicode());
        fill();
    }

    QListWidget* list_;
};

} // namespace

std::vector<std::string> placeholderEntries(std::string_view typed)
{
    // The last "$" counts: "f($x, $ym" leaves "ym", so the column modifiers come back with M
    // marked, as "?M" and its description.
    const std::size_t dollar = typed.rfind('$');
    if (dollar == std::string_view::npos)
        return {};
    const std::string_view after = typed.substr(dollar + 1);
    if (after.empty())
        return placeholders;
    // Anything but a letter ends the placeholder, as a blank ends the word being typed.
    if (!std::all_of(after.begin(), after.end(), [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
        return {};
    const auto* modifiers = modifiersOf(after.front());
    if (modifiers == nullptr)
        return {};
    std::vector<std::string> entries;
    for (const std::string& modifier : *modifiers) {
        const bool present = std::any_of(after.begin(), after.end(), [&](char c) {
            return std::toupper(static_cast<unsigned char>(c)) == modifier.front();
        });
        entries.push_back(present ? presentMark + modifier : modifier);
    }
    return entries;
}

void openPlaceholderList()
{
    Interaction& interaction = shell().interaction();
    closePicker();
    auto* list = new PlaceholderList;
    // The constructor's own fill can only close a window not yet shown, so the test is made again
    // here and the object deleted directly.
    if (placeholderEntries(typedBeforeCaret()).empty()) {
        delete list;
        return;
    }
    moveOnScreen(*list, {interaction.mouse.x, interaction.mouse.y + QFontMetrics(activeEditor().font()).height() + 2});
    showModeless(dialogs().picker, list);
}

} // namespace tavrik
