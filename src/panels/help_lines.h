#pragma once

// The line table shared by the two help generators, and the passes that both run over it.

#include "elements/types.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// What a help line is. The word of a parameter line is also the image value of its element, so the values are
/// part of what the generators write.
namespace hlf {
constexpr Word argKind = 0x3F; ///< one of the argKind codes
constexpr Word truth = 0x8000;
constexpr Word quoted = 0x10000;
constexpr Word choices = 0x20000; ///< the type lists its values in braces
constexpr Word argList = 0x40000;
constexpr Word fixed = 0x80000; ///< a section of fixed or other parameters, or of references
constexpr Word returns = 0x100000;
constexpr Word isClass = 0x200000;
constexpr Word date = 0x400000;
constexpr Word param = 0x800000;
constexpr Word sequence = 0x1000000;
constexpr Word optional = 0x4000000;
constexpr Word oneD = 0x8000000;
constexpr Word twoD = 0x10000000;
constexpr Word alternatives = 0x20000000;
constexpr Word textual = 0x40000000;
constexpr Word link = 0x80000000;
} // namespace hlf

namespace argKind {
constexpr Word scalar = 0x1;
constexpr Word real = 0x2;
constexpr Word tuple = 0x3;
constexpr Word list = 0x4;
constexpr Word dict = 0x5;
constexpr Word boolean = 0x7;
constexpr Word frame = 0xA;
constexpr Word series = 0xB;
constexpr Word object = 0x10;
constexpr Word array = 0x12;
} // namespace argKind

/// Where the lines came from: help() text, or an HTML page made plain.
enum class HelpSource { Text, Page };

struct HelpLine {
    std::string text; ///< without its leading blanks; for a parameter, its name
    Word flags = 0;
    std::string type; ///< of a parameter: what follows its colon
    std::string defaultValue;
    std::string prose;
    std::string choices; ///< "name=[a,b]"
};

/// Kept lines at most; one more is an overflow.
constexpr int maxHelpLines = 248;

struct HelpTable {
    HelpSource source = HelpSource::Text;
    NodeId group = noNode;
    std::string name; ///< the dotted name, or the page's address
    std::vector<HelpLine> lines;
    int paramCount = 0;   ///< parameters before the first "Returns"
    int returnCount = -1; ///< -1 until a "Returns" line
    bool verbose = false;
};

/// Cuts a text into lines, skipping the control characters after each cut. False when there are too many.
bool cutHelpLines(HelpTable& table, std::string_view text);

/// Marks the sections, parameters and method links, and splits parameters named together.
void classifyHelpLines(HelpTable& table);

/// Gathers each parameter's description and classifies its type.
void readProseAndTypes(HelpTable& table);

/// Takes the parameters' defaults from the signature in line 0.
void readSignatureDefaults(HelpTable& table);

/// The kind flags of a type text: the first keyword of the table that occurs in it.
Word typeKind(std::string_view type, HelpSource source);

/// The description of a parameter: its type in parentheses, then the lines that follow it.
std::string describeParameter(const HelpTable& table, size_t line, char separator, bool withType);

} // namespace tavrik
