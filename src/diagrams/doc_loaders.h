/// Loading documents into document slots, and switching between them. A loader returns whether it loaded the file.
#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace tavrik {

/// What the canvas keeps free at the right of a wrapped page.
constexpr int pageMargin = 110;

bool loadDiagram(const std::string& path);
bool loadHtmlDoc(const std::string& path);
bool loadBnfDoc(const std::string& path);

/// Asks before a load replaces the tree of the policy or the Mimic that the user has changed; false keeps it. The
/// frame installs it.
inline std::function<bool(int slot)> confirmReplaceDiagram;

bool loadPolicy(const std::string& path);
bool loadActor(const std::string& path);
bool loadActorRtf(const std::string& path);

/// Builds a slot's tree from its path. The caller has prepared the slot with `initDocSlot`.
bool readDocTree(int slot);
/// The same, and then shows the current document afresh.
bool reloadDoc(int slot);

/// Makes a slot the live one: its edit journal, palette group and page width. Returns `slot`.
int switchDoc(int slot);

/// Chooses the palette group of that name for the current document.
void choosePaletteGroup(std::string_view name);

/// Refills the list of open documents from the slots.
void rebuildOpenDocList();
/// Whether another user document fits; says so when not.
bool roomForDocument();

} // namespace tavrik
