#pragma once

/// A move, copy or insert that waits for its place: choosing the place, and the click that completes it.
namespace tavrik {

struct Interaction;
struct PendingDrop;

/// Sets the relation and target of the pending drop from what lies at a point of the canvas; to none when nothing does.
void chooseDropPlace(PendingDrop& drop, int x, int y);

/// Moves or copies what was picked to the chosen place, and shows the result.
void dropPicked(Interaction& interaction);

/// Picks an entry of the palette strip for insertion.
void pickPaletteEntry(Interaction& interaction, int row);

/// Inserts a copy of the picked palette entry at the chosen place, or into an empty diagram, and shows the result.
void insertPaletteEntry(Interaction& interaction);

} // namespace tavrik
