#pragma once

class QPrinter;

namespace tavrik {

/// Asks for a printer and a range of pages, or the picked rules when there are any, and prints the diagram.
void printDiagram();

enum class PrintedRules { PickedIfAny, All };

/// Prints the printer's range of pages; of picked rules, if there are any and they are asked for, only those.
void printDiagramOn(QPrinter& printer, PrintedRules rules = PrintedRules::PickedIfAny);

} // namespace tavrik
