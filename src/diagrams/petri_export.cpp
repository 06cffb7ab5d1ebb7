/*
 * Sends a Petri net drawn as a rule to the Python interpreter as numpy matrices. formulatePN reads
 * the net and chooses the form: with transitions it defines an input, an output and an incidence
 * matrix, without them a single matrix of arcs from place to place. The matrices are built with
 * indexes from 1, like the numbers in the diagram, and turned into Python statements that define
 * runs in order. genNameDict works on the name tables that the last formulatePN left behind, so it
 * has to be called after it.
 */
#include "diagrams/petri_export.h"

#include "automata/dataset_matrix.h"
#include "data/data_slots.h"
#include "data/sheet_rows.h"
#include "diagrams/petri_net.h"
#include "elements/element_rows.h"
#include "elements/messages.h"
#include "panels/venue_expansion.h"
#include "platform/scope.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "pylink/python_literal.h"

namespace tavrik {
namespace {

constexpr std::string_view incidenceDataset = "test";
/// Below what one request to the interpreter holds.
constexpr std::size_t longestStatement = 30000;

// Replaced each time formulatePN reads a net, even one that it then refuses to process.
NameNumbers lastPlaceNames;
NameNumbers lastWeightNames;

/// The rule's name, which becomes the name of Python variables.
std::optional<std::string> netName(int head)
{
    // The name goes into the statements unquoted, so anything but an identifier would break them.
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
    // Row 0 and column 0 stay unused, so that numbers from the diagram serve as indexes. Three
    // transitions and two places give 4 rows of 3 values.
    return RowMatrix(rows + 1, std::vector<double>(columns + 1));
}

void addWeight(RowMatrix& matrix, int row, int column, const PetriArc& arc)
{
    // The row is tested before matrix[row] is read for the column test. A number out of range is
    // reported and its arc left out, while the export goes on.
    if (row < 1 || row >= std::ssize(matrix) || column < 1 || column >= std::ssize(matrix[row]))
        printOutf("!mA[%d][%d] overflow: %x\n", row, column, arc.row);
    else
        matrix[row][column] += arc.weight;
}

/// Nothing when the matrix is too large for one statement.
std::optional<std::string> matrixLiteral(const std::string& name, const RowMatrix& matrix)
{
    // For a net called "net", a 1 by 2 input matrix becomes net_in=np.asmatrix(
    // [[1.000000,0.000000]], float). The length is tested after each row, so a large matrix is
    // given up early.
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
    // The first statement creates the matrix full of zeros and the others fill it, so their order
    // matters. Python counts from 0, which is why matrix[3][1] is sent as [2,0].
    std::vector statements{
        fmt::sprintf("%s=np.asmatrix(np.zeros((%d,%d)))", name, matrix.size() - 1, matrix[0].size() - 1)};
    for (std::size_t row = 1; row < matrix.size(); ++row) {
        for (std::size_t column = 1; column < matrix[row].size(); ++column) {
            if (matrix[row][column] == 0)
                continue;
            const std::string entry = fmt::sprintf("%s[%d,%d]=%f", name, row - 1, column - 1, matrix[row][column]);
            // The strict comparison leaves room for the semicolon that joins the two.
            if (statements.back().size() + entry.size() < longestStatement)
                statements.back() += ";" + entry;
            else
                statements.push_back(entry);
        }
    }
    return statements;
}

bool define(const std::string& name, const std::vector<std::string>& statements, bool trace)
{
    // Stops at the first statement that fails; those before it have already taken effect in the
    // interpreter.
    for (const std::string& statement : statements) {
        if (!checkedQuery(statement))
            return false;
    }
    // Tracing only prints the value read back. If that query fails, an empty text is printed and
    // the result is still true.
    if (trace)
        printOutf("%s=\n%s\n", name, checkedQuery(fmt::sprintf("print (%s)\n", name)).value_or(""));
    return true;
}

bool sendMatrix(const std::string& name, const RowMatrix& matrix, bool trace)
{
    return define(name, matrixStatements(name, matrix), trace);
}

// The output matrix is taken by value because the subtraction is done in place. Unlike the copy in
// the interpreter, this one goes to a dataset for the user to see.
void showIncidence(RowMatrix output, const RowMatrix& input)
{
    for (std::size_t row = 1; row < output.size(); ++row) {
        for (std::size_t column = 1; column < output[row].size(); ++column)
            output[row][column] -= input[row][column];
    }
    if (findDataSlot(incidenceDataset) >= 0)
        printOutf("?The incidence matrix replaces the dataset \"%s\".\n", incidenceDataset);
    if (writeMatrixNamed(output, incidenceDataset))
        sizeSheetColumns(curSheet());
}

bool exportIncidence(const std::string& name, const PetriNet& net, bool trace)
{
    printOutf("Petri Net Places: %x  Transitions: %x \n", net.places, net.transitions);
    // Both matrices have a row for each transition and a column for each place. An arc of weight 3
    // from place 2 to transition 1 goes into input[1][2], and by itself gives -3 in the incidence
    // matrix.
    RowMatrix input = zeroMatrix(net.transitions, net.places);
    RowMatrix output = input;
    for (const PetriArc& arc : net.arcs) {
        if (arc.source.isTransition == arc.target.isTransition)
            printOutf("!The arc from %c%d to %c%d is left out: it must join a place and a transition.\n",
                      arc.source.isTransition ? 't' : 'p', arc.source.number, arc.target.isTransition ? 't' : 'p',
                      arc.target.number);
        else if (arc.target.isTransition)
            addWeight(input, arc.target.number, arc.source.number, arc);
        else
            addWeight(output, arc.source.number, arc.target.number, arc);
    }
    // Both operands must exist in Python before the difference at the end can be defined. The
    // output matrix is moved away only after it has been sent.
    if (!sendMatrix(name + "_in", input, trace) || !sendMatrix(name + "_out", output, trace))
        return false;
    showIncidence(std::move(output), input);
    return define(name, {fmt::sprintf("%s=%s_out-%s_in\n", name, name, name)}, trace);
}

void clearBuildMarks()
{
    // Covers the whole current level, not only the rows of the exported rule.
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
    // Rows stand for the source place and columns for the target place.
    for (const PetriArc& arc : net.arcs)
        addWeight(weights, arc.source.number, arc.target.number, arc);
    return sendMatrix(name, weights, trace);
}

} // namespace

bool formulatePN(int head, bool trace)
{
    const std::optional<std::string> name = netName(head);
    if (!name)
        return false;
    const PetriNet net = readPetriNet(head);
    lastPlaceNames = net.placeNames;
    lastWeightNames = net.weightNames;

    // Runs on each way out from here on, so the venue is laid out again after a refusal or a
    // failed query too. A bad name returns earlier, without it.
    const ScopeExit refresh(relayoutVenue);
    if (net.places == 0 || net.places > highestPetriNumber || net.transitions > highestPetriNumber) {
        printOut("!Unable to process diagram.\n");
        return false;
    }
    return net.transitions == 0 ? placeArcMatrix(*name, net, trace) : exportIncidence(*name, net, trace);
}

std::optional<std::string> genNameDict(NameTable table, int head, bool nameToNumber)
{
    // The head supplies only the name; the entries come from the net read last, so the caller has
    // to pass the head of that same net.
    const std::optional<std::string> name = netName(head);
    if (!name)
        return std::nullopt;
    const bool ofPlaces = table == NameTable::Places;
    std::vector<std::string> entries;
    for (const auto& [key, number] : ofPlaces ? lastPlaceNames : lastWeightNames) {
        entries.push_back(nameToNumber ? fmt::sprintf(" %s : %d", pythonLiteral(key), number)
                                       : fmt::sprintf(" %d : %s", number, pythonLiteral(key)));
    }
    // For a net called "net", the places keyed by name give a statement that starts with
    // net_place_d2n={ and the places keyed by number one that starts with net_place_n2d={. An
    // empty table gives an empty dictionary.
    return fmt::sprintf("%s_%s_%s={%s}\n", *name, ofPlaces ? "place" : "trans", nameToNumber ? "d2n" : "n2d",
                        join(entries, ","));
}

void renumberPlaces(int head)
{
    // Places and transitions are counted separately, each from 1 in row order: a place, a
    // transition and a place become 1, 1 and 2.
    int places = 0;
    int transitions = 0;
    for (int row = head, end = ruleEnd(head); row < end; ++row) {
        Element& element = elem(row);
        if (element.is(ElemType::Place) || element.is(ElemType::Transition)) {
            element.image = element.is(ElemType::Place) ? ++places : ++transitions;
            putElem(row);
        }
    }
    refreshVenue(ExpandMode::Repeat);
}

} // namespace tavrik
