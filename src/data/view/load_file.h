/// Opening a file of any kind.
#pragma once

#include "shell/view_kind.h"

#include <string>
#include <string_view>

namespace tavrik {

/// What a file is opened as. Most values are those of the view that shows it; `fileKindOf` pairs them.
enum class FileKind {
    ActiveView = 0,
    Pad = 1,
    Dataset = 2,
    Diagram = 3,
    Grammar = 4,
    Report = 6,
    Trace = 7,
    Spreadsheet = 8,
    DocDataset = 10,
    HtmlPage = 11,
    Maps = 12,
    Automaton = 14,
    Mimic = 15,
    Package = 16,
    SqlPad = 17,
    Overlay = 18,
    Depend = 19,
    Guide = 20,
    Panel = 21,
    Formula = 22,
    Policy = 23,
};

/// Where the open dialog starts. The `Last` folders are settings that take the current folder at each load.
enum class LoadFrom {
    CurrentFolder,
    DataSpace,
    Venues,
    SystemVenues,
    LastPad,
    LastCsv,
    LastXml,
    LastRtf,
    Ebnf,
    Guides,
    Rtf
};

/// What FILE > Load and Save of a view read and write.
FileKind fileKindOf(ViewKind view);

/// Opens `path` by its extension; a path without a "." asks for a file. False when the user cancels.
bool loadFile(FileKind kind, LoadFrom from = LoadFrom::CurrentFolder, const std::string& path = {});

/// The file dialog's filter for "rtf", "csv", "py", "ebnf" or "vn.xml"; any other word is asked from Python.
std::string fileFilterFor(std::string_view word);

/// Loads a workbook's sheets (".xls"), a file in a form of pandas' own (".json", ".dta"), or any other file as CSV
/// text.
void importSheet(const std::string& path, std::string_view extension);
/// Whether pandas, rather than the CSV reader, reads a file of this extension.
bool isReadByPandas(std::string_view extension);
void loadRtfDoc(const std::string& path);
bool loadTextPad(const std::string& path);
bool loadSqlPad(const std::string& path);
/// Loads a source file into the active Pad as SQL when the Pad is an SQL Pad or the file an SQL file, else as Python.
bool loadPadSource(const std::string& path);
void insertElemFile(const std::string& path);

} // namespace tavrik
