#pragma once

#include "shell/view_kind.h"

#include <QPointer>

#include <array>
#include <functional>

class QLabel;
class QMainWindow;
class QWidget;

namespace tavrik {

class DiagramCanvas;
class FormulaWindow;
class GuideWindow;
class PadWindow;
class PanelView;
class ReportWindow;
class SheetCanvas;
class TabStrip;
class TraceWindow;

/// The frame's children. The frame creates and owns them, and they live as long as it does.
struct Views {
    QMainWindow* frame = nullptr;

    std::array<PadWindow*, padCount> pads{};
    FormulaWindow* formula = nullptr;
    TraceWindow* trace = nullptr;
    ReportWindow* report = nullptr;
    GuideWindow* guide = nullptr;
    PanelView* panel = nullptr;
    DiagramCanvas* diagram = nullptr;
    SheetCanvas* sheet = nullptr;

    TabStrip* padTabs = nullptr;
    TabStrip* sheetTabs = nullptr;
    TabStrip* docTabs = nullptr;   ///< Report, Guide, Trace
    TabStrip* venueTabs = nullptr; ///< the open diagrams
    TabStrip* viewTabs = nullptr;  ///< Mimic, Depend, Maps, POLICY

    /// Moves a question or an input dialog to where the user is working. The panel view installs it.
    std::function<void(QWidget&)> placePrompt;
    /// The bar of the notice shown last, which the next notice replaces.
    QPointer<QLabel> notice;
};

inline Views& views()
{
    static Views instance;
    return instance;
}

} // namespace tavrik
