#pragma once

class QPrinter;

namespace tavrik {

/// Asks for a printer and a range of pages, and prints the diagram.
void printDiagram();

/// Prints the printer's range of pages; of picked rules, if there are any, only those.
void printDiagramOn(QPrinter& printer);

} // namespace tavrik
