/// Loading documents into document slots, and switching between them. A loader returns whether it loaded the file.
#pragma once

#include "elements/documents.h"

#include <string>
#include <string_view>

namespace tavrik {

/// What the canvas keeps free at the right of a wrapped page.
constexpr int pageMargin = 110;

bool loadDiagram(const std::string& path);
bool loadHtmlDoc(const std::string& path);
bool loadBnfDoc(const std::string& path);

bool loadPolicy(const std::string& path);
bool loadActor(const std::string& path);
bool loadActorRtf(const std::string& path);

/// Builds a slot's tree from its path. The caller has prepared the slot with `Documents::init`.
bool readDocTree(DocSlotId slot);
/// The same, and then shows the current document afresh.
bool reloadDoc(DocSlotId slot);

/// Makes a slot the live one: its edit journal, palette group and page width. Returns `slot`.
DocSlotId switchDoc(DocSlotId slot);

/// Chooses the palette group of that name for the current document.
void choosePaletteGroup(std::string_view name);

/// Refills the list of open documents from the slots.
void rebuildOpenDocList();
/// Whether another user document fits; says so when not.
bool roomForDocument();

} // namespace tavrik
