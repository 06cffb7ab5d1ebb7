#pragma once

namespace tavrik {

/// The two documents that carry buttons.
enum class MarkerDoc { Report, Guide };

/// The kind of a view, as its FILE menu shows it. The frame's state names the one on show; commands are routed by it.
enum class ViewKind {
    None = 0,
    Pad = 1,
    RecentDataset = 2, ///< a dataset opened from the Recent Files list
    Diagram = 3,
    Report = 6,
    Trace = 7,
    Dataset = 10,
    Maps = 12,
    Automaton = 14,
    Mimic = 15,
    Policy = 16,
    SqlPad = 17,
    Depend = 19,
    Guide = 20,
    Panel = 21,
    Formula = 22,
};

constexpr bool isPadView(ViewKind kind)
{
    return kind == ViewKind::Pad || kind == ViewKind::SqlPad;
}

constexpr bool isDatasetView(ViewKind kind)
{
    return kind == ViewKind::Dataset || kind == ViewKind::RecentDataset;
}

/// What a tab of the frame's strips stands for. Pad, Dataset and Document are the first of a run; see tabKindAt.
enum class TabKind {
    Pad = 0,
    Formula = 4,
    Report = 16,
    Guide = 17,
    Trace = 18,
    Dataset = 32,
    Document = 256,
    FirstFixedDocument = 274, ///< from here on, Document plus the slot rather than the position
    Mimic = 305,
    Depend = 306,
    Maps = 307,
    Policy = 308,
    Panel = 512,
};

constexpr TabKind tabKindAt(TabKind first, int position)
{
    return static_cast<TabKind>(static_cast<int>(first) + position);
}

/// The views that receive commands or are redrawn from below.
enum class Pane { Pad0, Pad1, Pad2, Pad3, Formula, Trace, Report, Guide, Panel, Diagram, Sheet };

/// The fixed documents that the diagram canvas shows besides the user's, in the order of their tabs.
enum class DiagramView { Mimic, Depend, Maps, Policy };

inline constexpr int padCount = 4;

/// The pane of an editor number: 0 to 3 a Pad, 4 the Formula window.
constexpr Pane editorPane(int editor)
{
    return static_cast<Pane>(editor);
}

} // namespace tavrik
