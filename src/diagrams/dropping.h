#pragma once

/// A move, copy or insert that waits for its place: choosing the place, and the click that completes it.
namespace tavrik {

/// Sets the relation and target of the pending drop from what lies at a point of the canvas; to none when nothing does.
void chooseDropPlace(int x, int y);

/// Moves or copies what was picked to the chosen place, and shows the result.
void dropPicked();

/// Picks an entry of the palette strip for insertion.
void pickPaletteEntry(int row);

/// Inserts a copy of the picked palette entry at the chosen place, or into an empty diagram, and shows the result.
void insertPaletteEntry();

} // namespace tavrik
