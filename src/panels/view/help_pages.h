#pragma once

class QWidget;

namespace tavrik {

/// Works the Python page of the Diagram and Automaton Manager: a dotted name is built from the lists of attributes,
/// its help() shown, and Gen drafts a panel element group from it.
void setUpPyHelpPage(QWidget* page);

/// Works the HTML page: reference pages are fetched and drafted into groups, or an HTML fragment from the clipboard.
void setUpHtmlHelpPage(QWidget* page);

} // namespace tavrik
