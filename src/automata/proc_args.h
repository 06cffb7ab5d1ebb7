/// The argument stack on which the calculator's processes hand values to each other.
#pragma once

#include "automata/number_text.h"
#include "automata/trace_output.h"
#include "elements/types.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

/// The type of a stack entry; registers written by the calculator keep the same numbers.
enum class ArgType : std::uint8_t {
    Marker = 0,      ///< "(e]", "(]" or "(m]"
    Plain = 2,       ///< read like a text
    Number = 3,      ///< a number as fmtNumber writes it, or as the input spelled it
    Destination = 4, ///< also the row marker "(n]" and the text that print printed
    Name = 5,        ///< a name or text; from `quoted`, the handle of a kept text
    Code = 6,
    Matrix = 9,     ///< the decimal node of a matrix table
    Signature = 10, ///< a register that holds a signature
    Complex = 11,
    TableEntry = 12, ///< name:value
    RegisterRef = 13,
};

namespace marker {
constexpr std::string_view expression = "(e]";
constexpr std::string_view bracket = "(]";
constexpr std::string_view many = "(m]";
constexpr std::string_view row = "(n]";
} // namespace marker

/// An entry as it was popped.
struct ProcArg {
    ArgType type = ArgType::Marker;
    std::string text;
};

/// An entry read as a value. A register reference reads as the register's own value and type.
struct ArgValue {
    ArgType type = ArgType::Marker; ///< Marker for "(]" and for the markers of type 0
    std::string text;
    double value = 0;

    bool is(ArgType wanted) const { return type == wanted; }
    ComplexValue parts() const;
};

/// At most this many entries, whose texts share 32 KB.
constexpr int procArgLimit = 255;
constexpr std::size_t procArgTextSize = 0x8000;
/// A signature walk ends once the texts fill the area this far.
constexpr std::size_t procArgTextFull = 0x7F80;

/// The stack of values that the processes of one signature walk hand each other, bounded as the calculator's
/// argument area is, and whether the walk was refused.
class ProcArgs {
public:
    /// A stack that traces its pushes and pops when the user has turned that on, unless its walk hides its trace.
    explicit ProcArgs(TraceOutput output = TraceOutput::Shown) : output_(output) {}

    TraceOutput traceOutput() const { return output_; }

    /// Empties the stack, which also clears a refusal.
    void clear();
    int count() const { return static_cast<int>(entries_.size()); }
    /// The bytes of the argument area that the entries take.
    std::size_t fill() const { return fill_; }

    void push(ArgType type, std::string_view text);
    void pushNumber(double value);
    void pushComplex(ComplexValue value);
    void pushMatrix(NodeId table);

    /// The top entry. An empty stack gives the number "1" and refuses the calculation.
    ProcArg popText();
    /// The top entry as a value. A name that holds no value refuses the calculation.
    ArgValue pop();
    /// An entry as a value, as pop reads it.
    ArgValue read(ProcArg entry);

    /// The top entry as an operand of arithmetic: a number, a complex number, a matrix or a marker. Any other text
    /// refuses the calculation.
    ArgValue popOperand();
    /// The same for a process that computes on numbers, named as the user writes it: a matrix refuses the
    /// calculation.
    ArgValue popNumberOperand(std::string_view process);

    /// Ends the calculation after the process that is running: prints the message once, and the signature walk
    /// stops before anything uses what the process computed.
    void refuse(std::string_view message);
    bool refused() const { return refused_; }

private:
    bool tracesStack() const { return tracesDetail(output_, Sys2::PushPop); }

    TraceOutput output_;
    std::vector<ProcArg> entries_;
    std::size_t fill_ = 0;
    bool refused_ = false;
};

} // namespace tavrik
