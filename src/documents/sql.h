#pragma once

#include "shell/run_output.h"

#include <string>
#include <string_view>
#include <vector>

namespace tavrik {

// An SQL Pad mixes SQL with Python. Its SQL runs through Python's sqlite3 module on DataSpace/test.db.

/// The class of a word among the SQL keywords, which the keyword table holds behind the prefix "1".
int sqlKeywordClass(std::string_view word);

/// Whether a line of an SQL Pad begins an SQL statement or comment.
bool isSqlLine(std::string_view line);

/// The Python for a text of an SQL Pad, one script for each run. A statement ends at a semicolon, or at a line end
/// unless the next line is indented; inside quotes and brackets neither counts.
std::vector<std::string> sqlToPython(std::string_view text);

/// Runs the text, up to the first statement that fails, writing to `output`. A statement that needs the database while
/// none is open is not run, and that is said once until a database has been opened: `noDatabaseSaid` keeps that for
/// the Pad.
bool runSql(std::string_view text, RunOutput output, bool& noDatabaseSaid);

} // namespace tavrik
