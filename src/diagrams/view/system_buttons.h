#pragma once

/// The canvas's own buttons and boxes, as opposed to the elements of a diagram.
namespace tavrik {

/// A click on one of the fixed rows.
void clickFixedRow(int row);

/// The Operator button of the Mimic or Maps view that lies under the mouse; 0 for none.
int operatorButtonUnderMouse();

/// Carries out that button. False when there is none.
bool pressOperatorButton();

/// At the end of a list of fetched pages, fetches the next page. False anywhere else.
bool fetchNextPage();

} // namespace tavrik
