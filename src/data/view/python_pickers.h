/// The pickers that choose names of the Python workspace, of the open sheets and of an element's list.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

class QWidget;

namespace tavrik {

/// The kind of a workspace name, as the pickers list it.
enum class VarTag { None, Tuple, Dict, Int, Float, Str, List, Matrix, Series, DataFrame, Array };

struct WorkspaceName {
    std::string name;
    std::string type; ///< as Python prints it: "pandas.core.frame.DataFrame"
    VarTag tag = VarTag::None;
};

/// The global names of the current Pad's interpreter that hold data, sorted, without Python's own ("__x") and ours
/// ("tr", "tr_x"). Numbered results such as tr3 stay.
std::vector<WorkspaceName> listWorkspace();
/// The column names of a DataFrame, as texts; empty for anything else.
std::vector<std::string> frameColumns(std::string_view frame);

enum class VarPickerMode {
    Pad,   ///< inserts into the active Pad or the Formula window
    Panel, ///< writes into the preset of the selected panel element
};
/// Opens the variable picker in place of any open picker.
void showVariablePicker(VarPickerMode mode);

/// The column whose distinct values the last GenDict counted.
inline std::string genDictColumn;

/// Opens the completion list for the word being typed next to the caret of the active Pad or the Formula window, when
/// there is something to offer.
void showMethodPicker(std::string_view word);

/// What the dataset list offers and stores.
enum class NameListKind { DataFrame, Series, Array, Matrix, List, Datasets };
/// Opens the dataset list, or refreshes the one that is open. `Datasets` lists the open sheets, for embedding in the
/// Report; the other kinds store the current sheet as a Python value of that kind.
void openNameList(NameListKind kind);

enum class StoreAction { Load, PrintToReport, PrintToTrace };
/// Offers the workspace's DataFrames, to load one as a sheet or print it.
void openStoreDialog(StoreAction action);
/// Asks for the sheet that receives a Dataset button's data; `buttonId` is offered among the names.
std::optional<std::string> askDatasetName(std::string_view buttonId);

enum class ItemPickerMode {
    Bitmap, ///< the bitmap files for the picture of the current diagram element
    Choice, ///< the items of the list in the selected panel field's program
};
/// Opens the item picker in place of any open picker, over the view that shows the element: the diagram canvas for
/// its pictures, the panel view for the choices.
void showItemPicker(ItemPickerMode mode, QWidget& view);

/// Marks the rule heads of state machines and Petri nets, and shows the selected ones in the modal Simulation Control.
void showSimulationControl();

/// The items of a choice field's program "[red, green:2, dark blue]": what is shown, and what choosing it stores. An
/// item "$word" sets the variable of the item before it instead.
struct ChoiceItem {
    std::string shown;
    std::string value;
};
std::vector<ChoiceItem> parseChoiceItems(std::string_view program);

} // namespace tavrik
