#include "automata/petri_export.h"

#include "automata/dataset_matrix.h"
#include "data/data_slots.h"
#include "data/python_file.h"
#include "data/sheet_rows.h"
#include "diagrams/petri_net.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "panels/venue_expansion.h"
#include "platform/scope.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "pylink/python_literal.h"

#include <algorithm>
#include <cmath>

namespace tavrik {
namespace {

constexpr std::string_view incidenceDataset = "test";
/// Below what one request to the interpreter holds.
constexpr std::size_t longestStatement = 30000;

/// The rule's name, which becomes the name of Python variables.
std::optional<std::string> netName(int head)
{
    const std::string name = elemTitle(head);
    if (isPythonIdentifier(name))
        return name;
    if (name.empty())
        printOut("!Rule head element must have a name.\n");
    else
        printOutf("!Rule head element must have a name that suits a Python variable: %s\n", name);
    return std::nullopt;
}

RowMatrix zeroMatrix(int rows, int columns)
{
    return RowMatrix(rows + 1, std::vector<double>(columns + 1));
}

/// False, after saying why, when the entry lies outside the matrix.
bool addWeight(RowMatrix& matrix, int row, int column, const PetriArc& arc)
{
    if (row < 1 || row >= std::ssize(matrix) || column < 1 || column >= std::ssize(matrix[row])) {
        printOutf("!mA[%d][%d] overflow: %x\n", row, column, arc.row);
        return false;
    }
    matrix[row][column] += arc.weight;
    return true;
}

/// False, after saying so, when weights added up beyond the range of doubles.
bool isFinite(const RowMatrix& matrix)
{
    for (const std::vector<double>& row : matrix) {
        if (!std::ranges::all_of(row, [](double entry) { return std::isfinite(entry); })) {
            printOut("!The arc weights of the net add up beyond the range of numbers.\n");
            return false;
        }
    }
    return true;
}

/// Nothing when the matrix is too large for one statement.
std::optional<std::string> matrixLiteral(const std::string& name, const RowMatrix& matrix)
{
    std::string text = name + "=np.asmatrix( [";
    for (std::size_t row = 1; row < matrix.size(); ++row) {
        text += row > 1 ? ",[" : "[";
        for (std::size_t column = 1; column < matrix[row].size(); ++column)
            text += fmt::sprintf(column > 1 ? ",%f" : "%f", matrix[row][column]);
        text += ']';
        if (text.size() > longestStatement)
            return std::nullopt;
    }
    return text + "], float)";
}

/// A large net has few arcs for its size, so only those are sent.
std::vector<std::string> matrixStatements(const std::string& name, const RowMatrix& matrix)
{
    if (auto literal = matrixLiteral(name, matrix))
        return {std::move(*literal)};
    std::vector statements{
        fmt::sprintf("%s=np.asmatrix(np.zeros((%d,%d)))", name, matrix.size() - 1, matrix[0].size() - 1)};
    for (std::size_t row = 1; row < matrix.size(); ++row) {
        for (std::size_t column = 1; column < matrix[row].size(); ++column) {
            if (matrix[row][column] == 0)
                continue;
            const std::string entry = fmt::sprintf("%s[%d,%d]=%f", name, row - 1, column - 1, matrix[row][column]);
            if (statements.back().size() + entry.size() < longestStatement)
                statements.back() += ";" + entry;
            else
                statements.push_back(entry);
        }
    }
    return statements;
}

/// A matrix on its way to Python, and the variable that receives it.
struct Definition {
    std::string variable;
    const RowMatrix& matrix;
};

std::string scratchOf(std::size_t index)
{
    return fmt::format("{}.petri_{}", supportModule, index);
}

/// Builds the matrices aside, in the support module, and only then gives all the variables their values at once: a
/// failure on the way leaves the user's variables as they were. `difference` adds a variable, the second matrix less
/// the first.
bool defineAll(const std::vector<Definition>& definitions, const std::string& difference)
{
    std::vector<std::string> variables;
    std::vector<std::string> values;
    bool built = true;
    for (std::size_t index = 0; index < definitions.size() && built; ++index) {
        for (const std::string& statement : matrixStatements(scratchOf(index), definitions[index].matrix))
            built = built && checkedQuery(statement);
        variables.push_back(definitions[index].variable);
        values.push_back(scratchOf(index));
    }
    if (!difference.empty()) {
        variables.push_back(difference);
        values.push_back(fmt::format("{}-{}", scratchOf(1), scratchOf(0)));
    }
    const bool defined = built && checkedQuery(fmt::format("{},={},", join(variables, ","), join(values, ",")));
    for (std::size_t index = 0; index < definitions.size(); ++index)
        evalQuery(fmt::format("vars({}).pop('petri_{}', None)", supportModule, index));
    return defined;
}

void traceMatrix(const std::string& name)
{
    printOutf("%s=\n%s\n", name, checkedQuery(fmt::sprintf("print (%s)\n", name)).value_or(""));
}

void showIncidence(const RowMatrix& incidence)
{
    if (findDataSlot(incidenceDataset))
        printOutf("?The incidence matrix replaces the dataset \"%s\".\n", incidenceDataset);
    if (writeMatrixNamed(incidence, incidenceDataset))
        sizeSheetColumns(curSheet());
}

bool exportIncidence(const std::string& name, const PetriNet& net, bool trace)
{
    printOutf("Petri Net Places: %x  Transitions: %x \n", net.places, net.transitions);
    RowMatrix input = zeroMatrix(net.transitions, net.places);
    RowMatrix output = input;
    bool inRange = true;
    for (const PetriArc& arc : net.arcs) {
        inRange = (arc.target.isTransition ? addWeight(input, arc.target.number, arc.source.number, arc)
                                           : addWeight(output, arc.source.number, arc.target.number, arc)) &&
                  inRange;
    }
    if (!inRange || !isFinite(input) || !isFinite(output))
        return false;
    RowMatrix incidence = output;
    for (std::size_t row = 1; row < incidence.size(); ++row)
        for (std::size_t column = 1; column < incidence[row].size(); ++column)
            incidence[row][column] -= input[row][column];
    const std::string inputs = netVariable(name, "_in");
    const std::string outputs = netVariable(name, "_out");
    if (!isFinite(incidence) || !defineAll({{inputs, input}, {outputs, output}}, netVariable(name)))
        return false;
    showIncidence(incidence);
    if (trace) {
        for (const std::string& variable : {inputs, outputs, netVariable(name)})
            traceMatrix(variable);
    }
    return true;
}

void clearBuildMarks()
{
    for (int row = levelFirst[curLevel]; row < levelEnd[curLevel]; ++row) {
        Element& element = elem(row);
        element.buildMarkA = element.buildMarkB = element.routeWork = 0;
        element.routeFlags.clear({RouteFlag::Conflict, RouteFlag::TwoStates, RouteFlag::Accepting});
    }
}

bool placeArcMatrix(const std::string& name, const PetriNet& net, bool trace)
{
    clearBuildMarks();
    printOutf("Places: %d\n", net.places);
    RowMatrix weights = zeroMatrix(net.places, net.places);
    bool inRange = true;
    for (const PetriArc& arc : net.arcs)
        inRange = addWeight(weights, arc.source.number, arc.target.number, arc) && inRange;
    if (!inRange || !isFinite(weights) || !defineAll({{netVariable(name), weights}}, ""))
        return false;
    if (trace)
        traceMatrix(netVariable(name));
    return true;
}

} // namespace

std::string netVariable(std::string_view net, std::string_view suffix)
{
    return sheetIdentifier(std::string(net).append(suffix));
}

bool formulatePN(int head, bool trace)
{
    const std::optional<std::string> name = netName(head);
    if (!name)
        return false;
    const PetriNet net = readPetriNet(head);
    const ScopeExit refresh(relayoutVenue);
    for (const std::string& fault : net.faults)
        printOut(fault);
    if (!net.faults.empty())
        return false;
    if (net.places == 0) {
        printOut("!Unable to process diagram.\n");
        return false;
    }
    return net.transitions == 0 ? placeArcMatrix(*name, net, trace) : exportIncidence(*name, net, trace);
}

std::optional<std::string> genNameDict(NameTable table, int head, bool nameToNumber)
{
    const std::optional<std::string> name = netName(head);
    if (!name)
        return std::nullopt;
    const bool ofPlaces = table == NameTable::Places;
    // The names of this net, numbered as its export numbers them.
    const PetriNet net = readPetriNet(head);
    std::vector<std::string> entries;
    for (const auto& [key, number] : ofPlaces ? net.placeNames : net.weightNames) {
        entries.push_back(nameToNumber ? fmt::sprintf(" %s : %d", pythonLiteral(key), number)
                                       : fmt::sprintf(" %d : %s", number, pythonLiteral(key)));
    }
    const std::string suffix = fmt::sprintf("_%s_%s", ofPlaces ? "place" : "trans", nameToNumber ? "d2n" : "n2d");
    return fmt::sprintf("%s={%s}\n", netVariable(*name, suffix), join(entries, ","));
}

void renumberPlaces(int head)
{
    if (const auto fault = tooLarge(head)) {
        printOut(*fault);
        return;
    }
    int places = 0;
    int transitions = 0;
    bool renumbered = false;
    for (int row = head, end = ruleEnd(head); row < end; ++row) {
        Element& element = elem(row);
        if (!element.is(ElemType::Place) && !element.is(ElemType::Transition))
            continue;
        const int number = element.is(ElemType::Place) ? ++places : ++transitions;
        if (element.image == number)
            continue;
        element.image = number;
        putElem(row);
        renumbered = true;
    }
    if (places + transitions == 0)
        printOutf("?The net \"%s\" has no places or transitions to number.\n", elemTitle(head));
    else if (!renumbered)
        printOutf(
            "?The net \"%s\" is numbered already: its places run from 1 to %d and its transitions from 1 to %d.\n",
            elemTitle(head), places, transitions);
    refreshVenue(ExpandMode::Repeat);
}

} // namespace tavrik
