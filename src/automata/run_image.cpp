#include "automata/run_image.h"

#include "automata/core_engine.h"
#include "automata/image_text.h"
#include "automata/signature.h"
#include "elements/char_class.h"
#include "elements/messages.h"
#include "elements/tree_edit.h"
#include "elements/variables.h"
#include "elements/xml_text.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/scope.h"
#include "platform/text.h"
#include "shell/flag_words.h"
#include "shell/folders.h"
#include "shell/settings.h"

#include <fmt/format.h>

namespace tavrik {
namespace {

constexpr std::size_t maxCallText = 4096;
constexpr std::size_t maxFileInput = 32767;
constexpr std::size_t maxEcho = 32000;
constexpr int signatureType = 10;
constexpr std::string_view signatureRegister = "__a";

/// Each "#" item of the signature on a line of its own; a "#" inside braces belongs to its item. A long signature
/// shows its start, as its echo does.
void printSignatureLines(std::string_view signature)
{
    std::string lines;
    for (std::size_t at = 0; at < std::min(signature.size(), maxEcho); ++at) {
        if (signature[at] == '#' && (at == 0 || signature[at - 1] != '{'))
            lines += at == 0 ? ";" : "\n;";
        lines += signature[at];
    }
    printOut(lines + (signature.size() <= maxEcho ? "\n" : " ...\n"));
}

constexpr std::string_view blanks = " \t\r\n";

/// A ";" where the engine stopped that ends no statement, since only blanks or another ";" stand before it: the
/// formula's fault, and where it is, counted in bytes from 0 as the other refusals of a text count.
std::optional<std::string> strayTerminator(std::string_view text, std::size_t stopped)
{
    const std::size_t at = text.find_first_not_of(blanks, std::min(stopped, text.size()));
    if (at == std::string_view::npos || text[at] != ';')
        return std::nullopt;
    // After a word that begins no statement, such as the "x" of "x;", the ";" is not what is wrong.
    const std::size_t before = at == 0 ? std::string_view::npos : text.find_last_not_of(blanks, at - 1);
    if (before != std::string_view::npos && text[before] != ';')
        return std::nullopt;
    return fmt::format("!Stray \";\" at position {}: there is no statement before it.\n", at);
}

/// A "(" where the engine stopped after a name that the calculator's language has no function of: it read the name as
/// a value, which no parenthesis may follow.
std::optional<std::string> unknownFunction(std::string_view text, std::size_t stopped, std::string_view imageName)
{
    const std::size_t at = text.find_first_not_of(blanks, std::min(stopped, text.size()));
    if (imageName != formulaImage || at == std::string_view::npos || at == 0 || text[at] != '(')
        return std::nullopt;
    // a name of the language: a letter, then letters, digits and "_"
    const auto inName = [](char c) {
        return hasClass(c, CharClass::Letter) || hasClass(c, CharClass::Digit) || c == '_';
    };
    const std::size_t end = text.find_last_not_of(blanks, at - 1);
    if (end == std::string_view::npos || !inName(text[end]))
        return std::nullopt;
    std::size_t start = end;
    while (start > 0 && inName(text[start - 1]))
        --start;
    while (start < end && !hasClass(text[start], CharClass::Letter))
        ++start;
    if (!hasClass(text[start], CharClass::Letter) || (start > 0 && (inName(text[start - 1]) || text[start - 1] == '.')))
        return std::nullopt;
    // A name that follows a value, as the "rint" of "p rint(1)", is not where the fault lies.
    const std::size_t before = start == 0 ? std::string_view::npos : text.find_last_not_of(blanks, start - 1);
    if (before != std::string_view::npos &&
        (inName(text[before]) || std::string_view(")]'").find(text[before]) != std::string_view::npos))
        return std::nullopt;
    return fmt::format("!Unknown function: {}\n", text.substr(start, end + 1 - start));
}

/// The character that a text begins with, when it is a whole UTF-8 sequence of more than one byte, and its length.
std::pair<char32_t, std::size_t> utf8Character(std::string_view text)
{
    const auto lead = text.empty() ? 0U : static_cast<unsigned char>(text[0]);
    const std::size_t length = lead >= 0xF0 && lead < 0xF5 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC2 && lead < 0xE0 ? 2 : 0;
    if (length == 0 || text.size() < length)
        return {0, 0};
    char32_t code = lead & (0x7F >> length);
    for (std::size_t i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(text[i]);
        if ((next & 0xC0) != 0x80)
            return {0, 0};
        code = code << 6 | (next & 0x3F);
    }
    return {code, length};
}

/// What a formula writes for a character that other programs put into text that is copied from them.
std::string typedAs(char32_t code)
{
    switch (code) {
    case U'\u2212':
    case U'\u2013':
        return ": a minus is written '-'";
    case U'\u00d7':
    case U'\u22c5':
        return ": a product is written '*'";
    case U'\u00f7':
        return ": a quotient is written '/'";
    case U'\u00a0':
    case U'\u202f':
        return ": a blank is written as a plain space";
    default:
        return "";
    }
}

} // namespace

std::string refusalMessage(std::string_view text, std::size_t at)
{
    if (at >= text.size())
        return fmt::format("!Does not conform to the syntax at position {}: the text ends too soon\n", at);
    const auto byte = static_cast<unsigned char>(text[at]);
    // A character shows as itself when it can; a line end, a control or a byte that begins no character as its code.
    std::string shown =
        byte >= ' ' && byte < 0x7F ? fmt::format("'{}'", text[at]) : fmt::format("the byte 0x{:02x}", byte);
    if (const auto [code, length] = utf8Character(text.substr(at)); length > 1)
        shown =
            fmt::format("'{}' (U+{:04X}){}", text.substr(at, length), static_cast<std::uint32_t>(code), typedAs(code));
    return fmt::format("!Does not conform to the syntax at position {}: {}\n", at, shown);
}

bool runImage(std::string_view text, std::string_view imageName, AutoInput* ruleInput, TraceOutput output)
{
    Calculator& calculator = programCalculator();
    if (calculator.busy) {
        printOut("!An automaton is already running.\n");
        return false;
    }
    if (!isPlainFileName(imageName)) {
        printOutf("!\"%s\" cannot name an automaton image.\n", imageName);
        return false;
    }
    const std::string path = joinPath(folders().szDataRoot, fmt::format("Automatons/AutoImages/{}.$1.c", imageName));
    const std::optional<std::string> file = readFile(path);
    if (!file) {
        printOutf("!Automaton image \"%s\" was not found; build it with \"Compile Rule Set\".\n", imageName);
        return false;
    }
    const auto image = parseAutoImage(*file, imageName);
    if (!image)
        return false;

    const ScopedValue busy(calculator.busy, true);
    coreHalt = false;
    // The echo of a long input shows its start, as the message buffer of a run holds; so does that of its signature.
    printAs(MsgClass::Remark, fmt::format("{}{}\n", text.substr(0, maxEcho), text.size() <= maxEcho ? "" : " ..."));
    // A mark of the byte order that a copied file began with is no character of the text.
    std::string unmarked;
    if (text.starts_with(utf8ByteOrderMark)) {
        unmarked = std::string(utf8ByteOrderMark.size(), ' ') + std::string(text.substr(utf8ByteOrderMark.size()));
        text = unmarked;
    }
    const CoreResult result = runCoreEngine(*image, text, calculator.registers, coreCycleLimit, output);
    coreHalt = false;
    auto stray = refusesText(result.outcome) ? strayTerminator(text, result.refusedAt) : std::nullopt;
    if (!stray && refusesText(result.outcome))
        stray = unknownFunction(text, result.refusedAt, imageName);
    if (stray)
        printOut(*stray);
    else if (refusesText(result.outcome))
        printOut(refusalMessage(text, result.refusedAt));
    const bool tooDeep = result.outcome == static_cast<int>(CoreOutcome::StackOverflow);
    if (tooDeep)
        printOut(fmt::format("!The text nests too deeply for the rules to follow: they stopped at position {}.\n",
                             result.stopped));
    const bool tooLong = result.outcome == static_cast<int>(CoreOutcome::SignatureFull) && imageName == formulaImage;
    if (tooLong)
        printOut("!The formula is too long for the calculator: its items would take more than 1048576 bytes. A "
                 "matrix this large is read from the sheet, as a range of cells such as [a1:sf500].\n");
    if ((result.outcome < 0 && !refusesText(result.outcome) && !tooDeep && !tooLong) ||
        tracesDetail(output, Sys2::Trace)) {
        printOut(coreOutcomeMessage(result.outcome));
        if (!result.signature.empty())
            printSignatureLines(result.signature);
    }
    if (result.outcome < 0)
        return true;
    if (const NodeId replaced = setRegister(signatureRegister, result.signature, signatureType))
        freeSubtree(replaced);
    printOut(
        fmt::format("{}{}\n", result.signature.substr(0, maxEcho), result.signature.size() <= maxEcho ? "" : " ..."));
    if (const std::string fault = operandFault(result.signature, result.places); !fault.empty()) {
        printOut(fault);
        return true;
    }
    CalcRun walk(calculator, output);
    walk.ruleInput = ruleInput;
    runSignature(walk, signatureRegister);
    return true;
}

bool runImageCall(std::string_view elementText, ImageArgument kind, AutoInput* ruleInput)
{
    if (elementText.size() > maxCallText) {
        printOutf("!An image call of %d bytes is longer than %d.\n", elementText.size(), maxCallText);
        return false;
    }
    const std::string text = xmlUnescape(elementText);
    std::size_t at = text.find_first_not_of(' ');
    if (at == std::string::npos || !hasClass(text[at], CharClass::NameStart))
        return false;
    const std::size_t nameStart = at;
    while (at < text.size() && hasClass(text[at], CharClass::Name))
        ++at;
    const std::string name = text.substr(nameStart, at - nameStart);
    std::string argument;
    if (const auto open = text.find('(', at); open != std::string::npos)
        if (const auto close = text.rfind(')'); close != std::string::npos && close > open)
            argument = text.substr(open + 1, close - open - 1);
    if (kind == ImageArgument::FilePath) {
        std::optional<std::string> contents = readFile(argument);
        if (!contents) {
            printOutf("!  Notice: Cannot open file for read \"%s\": %s\n", argument, readFailureReason());
            return false;
        }
        if (contents->size() > maxFileInput)
            contents->resize(maxFileInput);
        argument = std::move(*contents);
    }
    runImage(argument, name, ruleInput);
    return true;
}

} // namespace tavrik
