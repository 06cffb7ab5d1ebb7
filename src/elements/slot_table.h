#pragma once

#include "elements/types.h"
#include "platform/flags.h"

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

enum class SlotFlag : Word {
    OwnsTexts = 0x1, ///< every word is a text handle that the row frees
    Shown = 0x2,     ///< the diagram canvas shows the row as a list
};

/// A numbered list of nodes or of texts, with the state of the on-canvas list that may show it.
class SlotRow {
public:
    Flags<SlotFlag> flags;
    std::string name;
    int firstShown = 0;
    int cursor = 0;
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;

    int count() const { return static_cast<int>(words_.size()); }
    bool empty() const { return words_.empty(); }
    /// Empties the list; the name and the display state stay.
    void clear();
    void erase(int index);

    const std::vector<Word>& words() const { return words_; }
    /// 0 when there is no such entry.
    Word word(int index) const;
    void append(Word word);
    /// A node entry; none when there is no such entry.
    NodeId node(int index) const { return NodeId::fromWord(word(index)); }
    void append(NodeId node) { append(node.word()); }

    /// A text entry, or the line of a node entry; empty when there is no such entry.
    std::string text(int index) const;
    std::vector<std::string> texts() const;
    /// -1 when no entry has that text.
    int indexOfText(std::string_view text) const;
    void appendText(std::string_view text);
    void insertText(int index, std::string_view text);
    void setText(int index, std::string_view text);

private:
    std::vector<Word> words_;
};

constexpr int slotRowCount = 80;

/// Rows 1 to 31 hold the results of running queries.
constexpr int firstQuerySlot = 1;
constexpr int lastQuerySlot = 31;
constexpr int commandListSlot = 32;
constexpr int openDocList = 35;
constexpr int optionListSlot = 38;
constexpr int sheetSideListSlot = 39;
constexpr int storeNameSlot = 40;
constexpr int siteIconQueue = 41;
constexpr int bitmapNameSlot = 42;
constexpr int elementInfoSlot = 43;
constexpr int browserPageSlot = 44;
constexpr int anchorSubtreeSlot = 46;
constexpr int resultVarSlot = 48;
constexpr int helpLinkSlot = 49;
constexpr int anchorExclusionSlot = 51;
constexpr int sideStripSlot = 56;
constexpr int itemValueSlot = 58;
constexpr int methodPageSlot = 59;
constexpr int markerList = 60;
constexpr int helpAddressSlot = 61;
constexpr int menuPathSlot = 62;
constexpr int gateListSlot = 63;

inline std::array<SlotRow, slotRowCount> slotTable;

/// A checked element of slotTable: `slotRow(markerList).appendText(entry)`.
SlotRow& slotRow(int row);
inline void clearSlot(int row)
{
    slotRow(row).clear();
}

} // namespace tavrik
