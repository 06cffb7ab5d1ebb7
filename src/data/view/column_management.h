#pragma once

class QWidget;

namespace tavrik {

/// Shows the modeless Column Management dialog for the current sheet, as `dialogs().columns`.
void showColumnManagement(QWidget* parent);

} // namespace tavrik
