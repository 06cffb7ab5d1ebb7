/// The dialogs about files and packages.
#pragma once

#include <string>

class QWidget;

namespace tavrik {

/// Shows the modeless Recent Files dialog.
void showRecentFiles(QWidget* parent);
/// Shows a fresh, modeless SIO Builder.
void showSioBuilder(QWidget* parent);
/// Asks for a file and adds its transfer line to the script of the selected panel element.
void buildTransfer(QWidget* parent, const std::string& folder);

} // namespace tavrik
