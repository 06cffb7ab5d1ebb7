#include "data/view/picker_dialog.h"
#include "data/view/python_pickers.h"

#include "diagrams/edit_buffer.h"
#include "diagrams/interaction.h"
#include "documents/view/code_window.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "elements/slot_table.h"
#include "elements/xml_text.h"
#include "panels/panel_layout.h"
#include "panels/subtypes.h"
#include "panels/view/panel_canvas.h"
#include "panels/view/panel_view.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "pylink/python_literal.h"
#include "pylink/python_objects.h"
#include "shell/panel_view_state.h"
#include "shell/qt_text.h"
#include "shell/shell.h"
#include "ui/picker.h"
#include "ui/views.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QJsonArray>
#include <QJsonDocument>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace tavrik {
namespace {

struct TypeTag {
    std::string_view type;
    VarTag tag;
    std::string_view icon;
};

constexpr TypeTag typeTags[] = {
    {"tuple", VarTag::Tuple, "py_number"},
    {"dict", VarTag::Dict, "py_list"},
    {"int", VarTag::Int, "py_number"},
    {"long", VarTag::Int, "py_number"},
    {"float", VarTag::Float, "py_number"},
    {"str", VarTag::Str, "py_text"},
    {"list", VarTag::List, "py_list"},
    {"numpy.matrix", VarTag::Matrix, "py_table"},
    {"numpy.matrixlib.defmatrix.matrix", VarTag::Matrix, "py_table"},
    {"pandas.core.series.Series", VarTag::Series, "py_series"},
    {"pandas.core.frame.DataFrame", VarTag::DataFrame, "py_table"},
    {"numpy.ndarray", VarTag::Array, "py_number"},
};

const TypeTag* findTag(std::string_view type)
{
    const auto found = std::find_if(std::begin(typeTags), std::end(typeTags),
                                    [&](const TypeTag& entry) { return entry.type == type; });
    return found == std::end(typeTags) ? nullptr : found;
}

std::string_view iconOf(VarTag tag)
{
    const auto found =
        std::find_if(std::begin(typeTags), std::end(typeTags), [&](const TypeTag& entry) { return entry.tag == tag; });
    return found == std::end(typeTags) ? "py_other" : found->icon;
}

/// Python's own names, and the module alias and scratch names of the workbench.
bool isHidden(std::string_view name)
{
    return name.starts_with("__") || equalsNoCase(name, "tr") ||
           (name.size() > 2 && equalsNoCase(name.substr(0, 3), "tr_"));
}

bool isPanelRow(int row)
{
    return row > firstPanelRow && row < elemTableSize;
}

/// A numbered result is described by the element that made it.
std::string describe(const WorkspaceName& name)
{
    for (const std::string& entry : slotTable[resultVarSlot].texts()) {
        const auto tab = entry.find('\t');
        if (tab != std::string::npos && entry.substr(0, tab) == name.name)
            return entry.substr(tab + 1);
    }
    return name.type;
}

class VariablePicker : public PickerDialog {
public:
    VariablePicker(VarPickerMode mode, QWidget* parent)
        : PickerDialog("VariablePickerDialog", parent), mode_(mode), target_(shell().panelState().selection.element)
    {
        list_->setSelectionMode(QAbstractItemView::ExtendedSelection);
        auto* const buttons = new QHBoxLayout;
        addButton(*buttons, "Insert", [this] { insert(); })->setDefault(true);
        if (mode_ == VarPickerMode::Panel)
            addButton(*buttons, "Content", [this] { fetchContent(); });
        addButton(*buttons, "Delete", [this] { deleteName(); });
        layout_->addLayout(buttons);
        if (mode_ == VarPickerMode::Panel && isPanelRow(shell().interaction().edit.row)) {
            auto* const edits = new QHBoxLayout;
            addButton(*edits, "Cut", [this] { editClipboard(&EditBuffer::cut); });
            addButton(*edits, "Copy", [this] { editClipboard(&EditBuffer::copy); });
            addButton(*edits, "Paste", [this] { editClipboard(&EditBuffer::paste); });
            layout_->addLayout(edits);
        }
        // The special operations write into a panel field.
        if (mode_ == VarPickerMode::Panel) {
            auto* const special = new QLabel("Special Operations");
            special->setAlignment(Qt::AlignCenter);
            layout_->addWidget(special);
            genDict_ = new QPushButton("GenDict");
            genDict_->setAutoDefault(false);
            genDict_->setEnabled(false);
            connect(genDict_, &QPushButton::clicked, this, [this] { makeDictionary(); });
            layout_->addWidget(genDict_);
        }

        list_->installEventFilter(this);
        connect(list_, &QListWidget::currentItemChanged, this, [this] { showSpecialOperations(); });
        connect(list_, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem* item) { doubleClick(*item); });
        fill({});
        resize(360, 260);
        if (mode_ == VarPickerMode::Panel && isPanelRow(target_))
            placeAt(&views().panel->canvas(), {elem(target_).left + 10, elem(target_).bottom + 4});
        else
            placeAtCursor();
    }

protected:
    /// Tab inserts, as Return does. Other typing goes on in the panel field that is being edited.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != list_ || event->type() != QEvent::KeyPress)
            return PickerDialog::eventFilter(watched, event);
        auto* const key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab) {
            insert();
            return true;
        }
        const bool typesText = !key->text().isEmpty() && key->text().front().isPrint();
        if (mode_ == VarPickerMode::Panel && typesText && isPanelRow(shell().interaction().edit.row)) {
            QWidget& canvas = views().panel->canvas();
            canvas.setFocus();
            QKeyEvent copy(key->type(), key->key(), key->modifiers(), key->text());
            QCoreApplication::sendEvent(&canvas, &copy);
            return true;
        }
        return PickerDialog::eventFilter(watched, event);
    }

private:
    QPushButton* addButton(QHBoxLayout& row, const char* text, const std::function<void()>& action)
    {
        auto* const button = new QPushButton(text);
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, action);
        row.addWidget(button);
        return button;
    }

    /// Lists the workspace, with the columns of `unfolded` under it.
    void fill(const std::string& unfolded)
    {
        list_->clear();
        for (const WorkspaceName& name : listWorkspace()) {
            auto* const line = addLine(name.name + "\t" + describe(name), iconOf(name.tag), static_cast<int>(name.tag));
            line->setData(nameRole, toQString(name.name));
            if (name.tag != VarTag::DataFrame || name.name != unfolded)
                continue;
            for (const std::string& column : frameColumns(name.name)) {
                auto* const columnItem = addLine("    " + column, "py_series", static_cast<int>(VarTag::Series));
                columnItem->setData(nameRole, toQString(column));
                columnItem->setData(frameRole, toQString(name.name));
            }
        }
        unfolded_ = unfolded;
    }

    static std::string nameOf(const QListWidgetItem& line) { return line.data(nameRole).toString().toStdString(); }
    static std::string frameOf(const QListWidgetItem& line) { return line.data(frameRole).toString().toStdString(); }
    static VarTag tagOf(const QListWidgetItem& line) { return static_cast<VarTag>(line.data(Qt::UserRole).toInt()); }
    static bool isColumn(const QListWidgetItem& line) { return !frameOf(line).empty(); }

    std::vector<QListWidgetItem*> chosenLines() const
    {
        std::vector<QListWidgetItem*> lines;
        for (int index = 0; index < list_->count(); ++index) {
            if (list_->item(index)->isSelected())
                lines.push_back(list_->item(index));
        }
        if (lines.empty() && list_->currentItem())
            lines.push_back(list_->currentItem());
        return lines;
    }

    void showSpecialOperations()
    {
        const QListWidgetItem* const line = list_->currentItem();
        if (genDict_)
            genDict_->setEnabled(line && tagOf(*line) == VarTag::Series);
    }

    void doubleClick(const QListWidgetItem& line)
    {
        if (isColumn(line)) {
            if (mode_ == VarPickerMode::Panel)
                insert();
            return;
        }
        const std::string name = nameOf(line);
        fill(name == unfolded_ ? std::string() : name);
        for (int index = 0; index < list_->count(); ++index) {
            if (nameOf(*list_->item(index)) == name && !isColumn(*list_->item(index)))
                list_->setCurrentRow(index);
        }
    }

    /// The DataFrame that the chosen lines belong to, or the empty text.
    static std::string frameName(const QListWidgetItem& first)
    {
        if (isColumn(first))
            return frameOf(first);
        return tagOf(first) == VarTag::DataFrame ? nameOf(first) : std::string();
    }

    void insert()
    {
        const auto lines = chosenLines();
        if (lines.empty())
            return;
        if (mode_ == VarPickerMode::Pad)
            insertInEditor(*lines.front());
        else
            insertInPanel(lines);
    }

    void insertInEditor(const QListWidgetItem& line)
    {
        const std::string frame = frameName(line);
        const std::string text =
            isColumn(line) ? fmt::format("{}[{}]", frame, pythonLiteral(nameOf(line))) : nameOf(line);
        CodeWindow& editor = activeEditor();
        closePicker();
        editor.typeText(text);
        editor.setFocus();
    }

    /// The Operator's placeholder that a field's subtype chooses.
    std::string_view placeholder() const
    {
        switch (elem(target_).subtype) {
        case fieldSubtype::zSelection:
            return "$z";
        case fieldSubtype::ySelection:
            return "$y";
        default:
            return "$x";
        }
    }

    void insertInPanel(const std::vector<QListWidgetItem*>& lines)
    {
        if (!isPanelRow(target_))
            return;
        const bool isOperator = elem(target_).is(ElemType::Operator);
        const std::string frame = frameName(*lines.front());
        if (isPanelRow(shell().interaction().edit.row)) {
            insertInEdit(frame, lines);
            return;
        }
        std::string text;
        if (!frame.empty())
            text = isOperator ? fmt::format("{} @{}", placeholder(), frame) : "@" + frame;
        for (const QListWidgetItem* line : lines) {
            const std::string name = nameOf(*line);
            if (frame.empty() && tagOf(*line) == VarTag::Series && isOperator)
                text += fmt::format(" {} {}", placeholder(), name);
            else if (!(frame == name && !isColumn(*line)))
                text += " " + name;
        }
        text = std::string(trim(text));
        setElemPreset(target_, escapeText(text));
        const int subtype = elem(target_).subtype;
        if (elem(target_).is(ElemType::TextField) &&
            (subtype == fieldSubtype::xSelection || subtype == fieldSubtype::ySelection ||
             subtype == fieldSubtype::zSelection))
            setElemId(target_, escapeText(text));
        shell().redraw(Pane::Panel);
        closePicker();
    }

    /// While the field is edited in place, the names are typed into its text; the picker stays for more.
    void insertInEdit(const std::string& frame, const std::vector<QListWidgetItem*>& lines)
    {
        EditBuffer& editBuffer = shell().interaction().edit;
        editBuffer.anchor = 0;
        std::string usedFrame = frame;
        if (const auto at = editBuffer.text.find('@'); at != std::string::npos) {
            const auto end = editBuffer.text.find_first_not_of(
                "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_", at + 1);
            usedFrame = editBuffer.text.substr(at + 1, end == std::string::npos ? std::string::npos : end - at - 1);
        } else if (!frame.empty()) {
            editBuffer.insertText("@" + frame + " ");
        }
        for (const QListWidgetItem* line : lines) {
            if (!(nameOf(*line) == frame && !isColumn(*line)))
                editBuffer.insertText(nameOf(*line) + " ");
        }
        setElemPreset(target_, escapeText(editBuffer.text));
        if (elem(target_).subtype == fieldSubtype::path && !usedFrame.empty())
            setElemCode(target_, escapeText("$p @" + usedFrame));
        shell().redraw(Pane::Panel);
    }

    void fetchContent()
    {
        const QListWidgetItem* const line = list_->currentItem();
        if (!line)
            return;
        const VarTag tag = tagOf(*line);
        if (isColumn(*line) ||
            (tag != VarTag::Tuple && tag != VarTag::Int && tag != VarTag::Float && tag != VarTag::Str)) {
            printOut(";Can only retrieve content from int, long, float, and string.\n");
            return;
        }
        std::string value = evalText(nameOf(*line));
        if (pyErrorFlag || value.empty()) {
            printOutf(";Could not return content from: %s\n", nameOf(*line));
            return;
        }
        if (static_cast<unsigned char>(value.back()) <= ' ')
            value.pop_back();
        setElemPreset(target_, escapeText(value));
        if (elem(target_).is(ElemType::TextField) && elem(target_).subtype == fieldSubtype::text)
            setElemId(target_, escapeText(value));
        shell().redraw(Pane::Panel);
        closePicker();
    }

    void deleteName()
    {
        const QListWidgetItem* const line = list_->currentItem();
        if (!line || isColumn(*line))
            return;
        runScript(fmt::format("del {}\n", nameOf(*line)), {.echo = Echo::Off});
        fill({});
    }

    void makeDictionary()
    {
        const auto lines = chosenLines();
        if (lines.empty() || tagOf(*lines.front()) != VarTag::Series)
            return;
        const QListWidgetItem& line = *lines.front();
        const std::string series =
            isColumn(line) ? fmt::format("{}[{}]", frameOf(line), pythonLiteral(nameOf(line))) : nameOf(line);
        genDictColumn = nameOf(line);
        // Each distinct value is numbered from 1 in the order of its first appearance.
        if (runScript(fmt::format("tr_dict = {{v: n + 1 for n, v in enumerate(dict.fromkeys({}))}}\n", series),
                      {.echo = Echo::Off}) != RunStatus::Ok)
            return;
        std::string dictionary = evalText("tr_dict");
        if (dictionary.empty())
            return;
        if (static_cast<unsigned char>(dictionary.back()) <= ' ')
            dictionary.pop_back();
        setElemPreset(target_, escapeText(dictionary));
        shell().redraw(Pane::Panel);
        closePicker();
    }

    void editClipboard(void (EditBuffer::*operation)())
    {
        if (!isPanelRow(shell().interaction().edit.row))
            return;
        EditBuffer& editBuffer = shell().interaction().edit;
        (editBuffer.*operation)();
        setElemPreset(shell().panelState().selection.element, escapeText(editBuffer.text));
        shell().redraw(Pane::Panel);
        views().panel->setFocus();
    }

    static constexpr int nameRole = Qt::UserRole + 1;
    static constexpr int frameRole = Qt::UserRole + 2;

    VarPickerMode mode_;
    int target_;
    std::string unfolded_;
    QPushButton* genDict_ = nullptr;
};

} // namespace

std::vector<WorkspaceName> listWorkspace()
{
    std::vector<PythonObject> objects = fetchPythonObjects();
    // A working interpreter always lists its own names, so an empty listing means that it did not answer.
    if (objects.empty())
        printOut("!dir() operation encountered a problem\n");
    std::vector<WorkspaceName> names;
    for (PythonObject& object : objects) {
        // The listing also holds the columns of each DataFrame, as "df.a" or "df['a b']".
        if (!isPythonIdentifier(object.name) || isHidden(object.name))
            continue;
        if (const TypeTag* const tag = findTag(object.type))
            names.push_back({std::move(object.name), std::move(object.type), tag->tag});
    }
    return names;
}

std::vector<std::string> frameColumns(std::string_view frame)
{
    if (!isPythonIdentifier(frame))
        return {};
    const std::string printed =
        evalText(fmt::format("print(__import__('json').dumps([str(c) for c in {}.columns]))", frame));
    const QJsonDocument document = QJsonDocument::fromJson(QByteArray::fromStdString(printed));
    std::vector<std::string> columns;
    for (const QJsonValue& column : document.array())
        columns.push_back(column.toString().toStdString());
    return columns;
}

void showVariablePicker(VarPickerMode mode)
{
    QWidget* const owner = mode == VarPickerMode::Panel ? static_cast<QWidget*>(views().panel) : views().frame;
    (new VariablePicker(mode, owner))->open();
}

} // namespace tavrik
