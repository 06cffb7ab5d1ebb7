#pragma once

#include "elements/documents.h"

#include <string>

namespace tavrik {

struct DocSlot;

/// Makes the frame answer the user's choice of a tab in any of its strips.
void connectTabs();

/// Bring the dataset tabs in line with the data slots, and the diagram tabs with the document slots.
void syncSheetTabs();
void syncDocumentTabs();

std::string documentTabCaption(const DocSlot& document);

/// The slot that the tab of a user slot shows: its own, or the policy's when it only stands in for that.
DocSlotId slotShownBy(DocSlotId tabSlot);

} // namespace tavrik
