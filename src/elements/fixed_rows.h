#pragma once

/// The rows below the first document row, which hold the editor's own boxes and icons.
namespace tavrik::fixedRow {

constexpr int noHover = 3;      ///< Hovered so that no diagram element is.
constexpr int lockIcon = 5;     ///< Lends its icon to read-only elements.
constexpr int overlayBox = 6;   ///< A box that does not scroll.
constexpr int hintBox = 7;      ///< Its id is the tooltip.
constexpr int documentCell = 8; ///< A cell of the document's dataset.
constexpr int button = 9;       ///< The document button being edited.
constexpr int editBox = 10;     ///< Edits the reference text of the row named by its `image`.
constexpr int learnButton = 11;
constexpr int cutButton = 13;
constexpr int cellEditor = 14; ///< The sheet cell being edited.
constexpr int scrollTop = 25;
constexpr int scrollUp = 26;
constexpr int scrollDown = 27;
constexpr int scrollEnd = 28;
constexpr int succeedIcon = 32;
constexpr int jumpIcon = 33;
constexpr int wireLeft = 35;  ///< The wiring button left of an element.
constexpr int wireRight = 36; ///< The wiring button right of an element.
constexpr int rowMenu = 40;
constexpr int selectedIcon = 51;
constexpr int undoIcon = 56;
constexpr int redoIcon = 57;
constexpr int searchIcon = 60; ///< Lends its icon to literals that a scan follows.

} // namespace tavrik::fixedRow
