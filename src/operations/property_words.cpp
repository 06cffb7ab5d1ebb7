/*
 * Carries out the words that set properties, from check boxes, panels and settings files.
 * execProperty() tries a word as an option, as an ignored word, as a command and at last as a
 * settings key. Options and named flags switch single bits in the flag words of the settings,
 * while commands call a handler with the value and number of the call. Some handlers pass results
 * on to Python by assigning variables there, such as tr_gain, tr_path and tr_file.
 */
#include "operations/words.h"

#include "data/cell_number.h"
#include "data/data_slots.h"
#include "data/sheet_rows.h"
#include "data/view/load_file.h"
#include "elements/messages.h"
#include "elements/slot_table.h"
#include "operations/operation_line.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/system_info.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "pylink/python_literal.h"
#include "shell/flag_words.h"
#include "shell/qt_text.h"
#include "shell/settings.h"
#include "shell/shell.h"
#include "shell/state.h"
#include "ui/prompts.h"

#include <QDesktopServices>
#include <QNetworkInterface>
#include <QUrl>

namespace tavrik {

namespace {

/// A bit of a flag word that a check box or "setflag" switches.
struct Switch {
    std::string_view name;
    void (*turn)(bool on);
};

// Makes one plain function for each pair of flag word and bit, so that the tables below can be
// constexpr and hold simple function pointers.
template <auto word, auto bit>
void turn(bool on)
{
    (settings().*word).set(bit, on);
}

// These names are matched against the whole word of a call, so a changed text no longer finds its
// bit.
constexpr Switch options[] = {
    {"Show Descriptions", turn<&Settings::sys5Flags, Sys5::ShowDescriptions>},
    {"Show Examples", turn<&Settings::sys5Flags, Sys5::ShowExamples>},
    {"Action Recorder", turn<&Settings::sys5Flags, Sys5::ActionRecorder>},
    {"Copy to Mimic", turn<&Settings::sys3Flags, Sys3::CopyToMimic>},
    {"Show Robots", turn<&Settings::sys3Flags, Sys3::CopyToMimic>},
    {"Encrypt Code", turn<&Settings::sys3Flags, Sys3::EncryptCode>},
    {"Enable text to voice", turn<&Settings::sys3Flags, Sys3::TextToVoice>},
    {"Disable Python Command Assist", turn<&Settings::sys3Flags, Sys3::NoCommandAssist>},
    {"Create DataFrame when Loading Spreadsheet", turn<&Settings::sys3Flags, Sys3::CreateDataFrame>},
    {"Hide startup printout", turn<&Settings::sys3Flags, Sys3::HideStartupOutput>},
    {"Disable Tavrik tooltips", turn<&Settings::sys3Flags, Sys3::NoTooltips>},
};

// Names for "setflag". Several switch the same bits as options above: "SF3_TOOLTIPS" and "Disable
// Tavrik tooltips" both set NoTooltips, so on means that tooltips are off.
constexpr Switch namedFlags[] = {
    {"SF1_TDETAIL", turn<&Settings::sys1Flags, Sys1::TraceDetail>},
    {"SF2_TRACE", turn<&Settings::sys2Flags, Sys2::Trace>},
    {"SF2_CDETAIL", turn<&Settings::sys2Flags, Sys2::CompilerDetail>},
    {"SF2_PUSHPOP", turn<&Settings::sys2Flags, Sys2::PushPop>},
    {"SF3_TEXTVOICE", turn<&Settings::sys3Flags, Sys3::TextToVoice>},
    {"SF3_NOCMDHELP", turn<&Settings::sys3Flags, Sys3::NoCommandAssist>},
    {"SF3_CREATEDF", turn<&Settings::sys3Flags, Sys3::CreateDataFrame>},
    {"SF3_HIDESTARTPTR", turn<&Settings::sys3Flags, Sys3::HideStartupOutput>},
    {"SF3_TOOLTIPS", turn<&Settings::sys3Flags, Sys3::NoTooltips>},
};

/// Words that older settings files and panels carry.
constexpr std::string_view ignoredWords[] = {
    "setbut1",
    "setbutref1",
    "createcopy=",
    "lights=",
    "tavrik.version",
    "Auto load Venues",
    "Auto load Python files",
    "Auto load Report file",
    "Auto load Guide file",
    "Auto load Diagram files",
    "Enable Access to Remote Cores",
    "Save Undo/Redo with Diagram",
    "Retrieve Undo/Redo from Diagram",
    "Copy",
};

bool isOn(const WordCall& call)
{
    // Odd numbers mean on: 1 and -1 switch on, 0 and 2 switch off. The comparison is with zero
    // because -1 % 2 is -1 in C++.
    return call.number % 2 != 0;
}

void setNamedFlag(const WordCall& call)
{
    // The flag's name is the first part of the value, and the state comes from the number of the
    // call. An unknown name changes nothing.
    if (const Switch* flag = findNamed(namedFlags, trim(valuePart(call.value, 0))))
        flag->turn(isOn(call));
}

void setDisplayField(Sys4Word::Field field, int value)
{
    // The mask serves as the largest value of the field: with a mask of 7, a value of 12 is stored
    // as 7 and -2 as 0.
    settings().sys4Flags.set(field, std::clamp(value, 0, static_cast<int>(field.mask)));
    reloadColumnDigits();
}

void setColumnWidth(const WordCall& call)
{
    constexpr int narrowest = 8;
    constexpr int step = 4;
    // The width is stored as steps of 4 above 8: "20" gives (20 - 8) / 4 = 3, and so does "23".
    // Anything below 12 ends up as 0, negative results being clamped by setDisplayField().
    setDisplayField(Sys4Word::columnWidth, (std::max(leadingInt(call.value), 0) - narrowest) / step);
    sizeSheetColumns(curSheet());
    if (isDatasetView(shownView()))
        shell().redraw(Pane::Sheet);
}

void setPlotScale(const WordCall& call)
{
    // Only the parsed number goes into the Python line, never the text of the value. The quotes
    // inside float() matter for inf and nan, which are no Python literals by themselves.
    if (const auto scale = parseDouble(call.value))
        evalQuery(fmt::format("tr_gain = float('{}')", *scale));
    else
        printOutf("!The plot scale \"%s\" is not a number.\n", call.value);
}

void printSystemInformation(const WordCall&)
{
    const SystemInfo system = systemInfo();
    printOutf(";Tavrik %s\n", versionText);
    printOutf(";System Memory: %u Mbytes\n", system.memoryMegabytes);
    printOutf(";Number of processors: %u\n", system.processors);
    printOutf(";Processor type: %u\n", system.processorFamily);
    printOutf(";ProcessorRevision  : %u\n", system.processorRevision);
    // Loopback adapters and those without a hardware address are left out. The address is printed
    // in lower case with blanks for its colons.
    for (const QNetworkInterface& adapter : QNetworkInterface::allInterfaces())
        if (!adapter.flags().testFlag(QNetworkInterface::IsLoopBack) && !adapter.hardwareAddress().isEmpty())
            printOutf(";MAC: %s [%s]\n", adapter.hardwareAddress().toLower().replace(':', ' ').toStdString(),
                      adapter.humanReadableName().toStdString());
}

void configureGates(const WordCall&)
{
    shell().showGateConfiguration();
    printOut("?configure gates.\n");
}

void editGates(const WordCall& call)
{
    constexpr int gatesEdited = 3;
    // The text is rebuilt from nothing because the loop appends. If the rows of gates 0 and 2
    // contain a tab, it becomes "0;A;B;C;2;A;B;C;".
    settings().gateClearance.clear();
    for (int gate = 0; gate < gatesEdited; ++gate)
        if (contains(slotRow(gateListSlot).text(gate), "\t"))
            settings().gateClearance += fmt::sprintf("%d;A;B;C;", gate);
    printOutf("?edit gates: %s\n", call.value);
}

void access(const WordCall& call)
{
    const std::string path = absolutePath(call.value);
    // An existing file or folder wins over reading the value as a web address; fromUserInput()
    // also accepts an address without its scheme.
    const bool isLocal = fileExists(path) || folderExists(path);
    const QUrl target = isLocal ? QUrl::fromLocalFile(toQString(path)) : QUrl::fromUserInput(toQString(call.value));
    // The test for an empty value comes first, so nothing is opened then, whatever path
    // absolutePath() made of it.
    if (call.value.empty() || !QDesktopServices::openUrl(target))
        printOutf("!Cannot open \"%s\".\n", call.value);
}

/// The value is "title;folder;kind".
void openFile(const WordCall& call)
{
    const std::string folder = valuePart(call.value, 1);
    const std::string kind = valuePart(call.value, 2);
    const bool anyKind = kind.empty() || kind == omittedArgument;
    // The second part may also be the path of a file. As it is no existing folder, the dialog then
    // starts in the folder that contains it.
    const bool namesFolder = folder == omittedArgument || folderExists(folder);
    chooseFileForPython(valuePart(call.value, 0), namesFolder ? folder : folderOf(folder),
                        anyKind ? "All (*)" : fileFilterFor(kind));
}

// The equals sign at the end of some names belongs to the word itself.
constexpr NamedWord commandWords[] = {
    {"property", [](const WordCall&) { printOut("?Set Properties\n"); }, WordResult::Final},
    {"version", printSystemInformation, WordResult::Final},
    {"gatemessages", [](const WordCall&) { printOut("?Gate Messages.\n"); }, WordResult::Final},
    {"vgconfigure", configureGates, WordResult::Final},
    {"vgedit", editGates, WordResult::Final},
    {"gaterequest=", [](const WordCall& call) { printOutf("gaterequest:  %s\n", call.value); }},
    {"plotscale=", setPlotScale},
    {"access", access},
    {"show", [](const WordCall& call) { printOutf("show: %s\n", call.value); }},
    {"open", openFile},
    {"file", openFile},
    {"crypttype", [](const WordCall& call) { settings().sys3Flags.set(Sys3::PublicKeyCrypt, call.value == "pkey"); }},
    {"setflag", setNamedFlag},
    {"columndigits=", [](const WordCall& call) { setDisplayField(Sys4Word::columnDigits, leadingInt(call.value)); }},
    {"mindigits=", [](const WordCall& call) { setDisplayField(Sys4Word::minimumDigits, leadingInt(call.value)); }},
    {"columnwidth=", setColumnWidth},
};

} // namespace

WordResult execProperty(std::string_view word, const WordCall& call)
{
    // Only leading blanks are removed, so a blank at the end would keep a word from matching.
    word = trimLeft(word);
    if (const Switch* option = findNamed(options, word)) {
        option->turn(isOn(call));
        return WordResult::Done;
    }
    // Must come before the settings keys: an ignored word counts as done and never reaches
    // applySettingsKey().
    if (std::ranges::find(ignoredWords, word) != std::end(ignoredWords))
        return WordResult::Done;
    const WordResult result = runWord(commandWords, word, call);
    // Only a word that is no command is tried as a settings key. Any other result of a handler is
    // passed on unchanged.
    return result == WordResult::Unknown ? applySettingsKey(word, call.value) : result;
}

void chooseFileForPython(std::string_view title, std::string_view folder, std::string_view filter)
{
    FileRequest request{std::string(title == omittedArgument ? "Select File" : title), std::string(filter)};
    // With no folder given, the dialog starts in the working directory of Python, not that of this
    // program. The printed path ends in a line break, which the next line removes.
    request.start = folder == omittedArgument ? evalQuery("print(__import__('os').getcwd())\n") : folder;
    request.start = normalPath(trimRight(request.start, "\n"));
    const auto path = askOpenFile(request);
    // Returning here leaves tr_path and tr_file in Python as they were.
    if (!path)
        return printOut("?Operation was canceled.\n");
    // Writing the path as a literal keeps quotes and backslashes in it from breaking the
    // statement.
    evalQuery("tr_path = " + pythonLiteral(*path));
    evalQuery("tr_file = " + pythonLiteral(fileNameOf(*path)));
}

} // namespace tavrik
