/*
 * Turns the text of an SQL Pad into Python scripts and runs them in order. sqlToPython() cuts the
 * text into statements, classes each by its first word and has addScripts() write the Python for
 * it. The scripts share the interpreter's globals tr_conn and tr_cur, so a connect has to run
 * before the SQL that uses them, and runSql() checks for tr_cur just before a script that needs
 * it. The line scanner calls isSqlLine() too, so colouring and running share one test for what
 * begins SQL.
 */
#include "documents/sql.h"

#include "documents/source_text.h"
#include "elements/messages.h"
#include "elements/symbols.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "pylink/client.h"
#include "pylink/python_literal.h"
#include "shell/folders.h"

#include <fmt/format.h>

#include <algorithm>

namespace tavrik {

namespace {

constexpr auto npos = std::string_view::npos;

/// The keyword classes that begin an SQL statement. Those without a name of their own are simply executed.
enum class SqlClass { Python = 0, First = 3, Connect = 4, Commit = 5, Close = 6, Query = 7, Last = 9 };

/// The SQL class of the first word, unless Python is assigning to it, indexing it or the like.
int firstWordClass(std::string_view text)
{
    const std::string_view word = leadingRun(text, CharClass::Name);
    const std::string_view rest = trimLeft(text.substr(word.size()), " \t");
    // A keyword followed by nothing or by a plain word keeps its class, while `commit = 3` and
    // `commit.x` give 0 and stay Python.
    return word.empty() || rest.find_first_of(".=:,[") == 0 ? 0 : sqlKeywordClass(word);
}

SqlClass statementClass(std::string_view text)
{
    const auto found = static_cast<SqlClass>(firstWordClass(text));
    // Class 8 has no enumerator but lies within the range, so it reaches the default branch of
    // addScripts().
    return found >= SqlClass::First && found <= SqlClass::Last ? found : SqlClass::Python;
}

/// The position behind the string that opens at `at`. SQL has no escapes: its doubled quote reads as two strings.
std::size_t stringEnd(std::string_view text, std::size_t at, bool python)
{
    const std::string triple(3, text[at]);
    const std::string_view quote = text.substr(at, python && text.substr(at).starts_with(triple) ? triple.size() : 1);
    for (at += quote.size(); at < text.size(); at += python && text[at] == '\\' ? 2 : 1) {
        if (text.substr(at).starts_with(quote))
            return at + quote.size();
        // An unclosed one-line string ends at the line feed, not behind it, so that
        // statementLength() still sees the line feed and can end the statement there.
        if (python && quote.size() == 1 && text[at] == '\n')
            return at;
    }
    return text.size();
}

bool nextLineContinues(std::string_view rest, bool python)
{
    // Empty lines are passed over, so a block with an empty line between two indented ones stays
    // whole.
    rest = trimLeft(rest, "\n");
    return rest.starts_with(' ') || rest.starts_with('\t') || (python && continuesCompound(rest));
}

// The length leaves out the semicolon or line feed that ends the statement; sqlToPython() trims it
// off before the next one.
std::size_t statementLength(std::string_view text, bool python)
{
    int depth = 0;
    bool compound = false;
    std::size_t at = 0;
    while (at < text.size()) {
        const char c = text[at];
        if (c == '\'' || c == '"') {
            at = stringEnd(text, at, python);
        } else if (text.substr(at).starts_with(python ? "#" : "--")) {
            // Stops at the line feed rather than behind it, as that may end the statement.
            at = std::min(text.find('\n', at), text.size());
        } else if ((c == ';' && !compound) ||
                   (c == '\n' && depth <= 0 && !nextLineContinues(text.substr(at), python))) {
            break;
        } else {
            // At the colon of `x[1:2]` the depth is 1, so it begins no block. `if a: b; c` has its
            // colon at depth 0 and stays one statement, while `a = 1; b = 2` becomes two.
            depth += int(c == '(' || c == '[' || c == '{') - int(c == ')' || c == ']' || c == '}');
            // The semicolons in the body of a Python block belong to the block.
            compound |= python && c == ':' && depth <= 0;
            ++at;
        }
    }
    return at;
}

void addScripts(std::vector<std::string>& scripts, SqlClass sqlClass, std::string_view statement)
{
    switch (sqlClass) {
    case SqlClass::Python:
        scripts.push_back(runnableSource(statement));
        break;
    case SqlClass::Connect:
        // The order matters: each of the three scripts uses a name that the one before it has set.
        scripts.emplace_back("import sqlite3\n");
        scripts.push_back(fmt::format("tr_conn = sqlite3.connect({})\n",
                                      pythonLiteral(joinPath(folders().szDataRoot, "DataSpace/test.db"))));
        scripts.emplace_back("tr_cur = tr_conn.cursor()\n");
        break;
    case SqlClass::Commit:
        scripts.emplace_back("tr_conn.commit()\n");
        break;
    case SqlClass::Close:
        scripts.emplace_back("tr_cur.close()\n");
        break;
    default:
        // Without the assignment the interpreter would echo the cursor.
        scripts.push_back(fmt::format("tr_cur = tr_cur.execute({})\n", pythonLiteral(statement)));
        // The rows are printed by a script of their own, which reads the cursor that the script
        // before it has assigned.
        if (sqlClass == SqlClass::Query)
            scripts.emplace_back("for tr_row in tr_cur: print (tr_row)\n");
    }
}

} // namespace

int sqlKeywordClass(std::string_view word)
{
    // Lower case makes `Select` and `SELECT` both look up `1select`.
    return keywordLookup("1" + toLower(word));
}

bool isSqlLine(std::string_view line)
{
    return line.starts_with("--") || statementClass(line) != SqlClass::Python;
}

std::vector<std::string> sqlToPython(std::string_view text)
{
    std::vector<std::string> scripts;
    while (!(text = trimLeft(text, "; \t\n")).empty()) {
        if (text.starts_with("--") || text.starts_with('#')) {
            const std::size_t lineEnd = text.find('\n');
            text = lineEnd == npos ? std::string_view() : text.substr(lineEnd);
            continue;
        }
        const SqlClass sqlClass = statementClass(text);
        // At least 1, since the trimming and the comment branch above take away whatever would end
        // a statement at once. Each round therefore shortens the text, and the loop ends.
        const std::size_t length = statementLength(text, sqlClass == SqlClass::Python);
        addScripts(scripts, sqlClass, trimRight(text.substr(0, length)));
        text.remove_prefix(length);
    }
    return scripts;
}

bool runSql(std::string_view text, RunOutput output, bool& noDatabaseSaid)
{
    for (const std::string& script : sqlToPython(text)) {
        // Every script of a statement but those of connect works on the open database.
        const bool opens = script.starts_with("tr_conn =") || script.starts_with("tr_cur = tr_conn.");
        // Judged by the script's text, so a Python statement that mentions tr_cur needs the
        // database too.
        const bool needsDatabase = !opens && (contains(script, "tr_cur") || contains(script, "tr_conn."));
        // Asked anew for each such script, as a connect earlier in the same text may have set
        // tr_cur by now.
        if (needsDatabase && evalQuery("'tr_cur' in globals()") != "True\n") {
            if (!std::exchange(noDatabaseSaid, true))
                printOut("!No database is open, so the SQL statements are not run: a line that says connect opens "
                         "DataSpace/test.db.\n");
            return false;
        }
        if (script.starts_with("tr_conn ="))
            noDatabaseSaid = false;
        // The scripts before a failed one have already taken effect and are not undone.
        if (runScript(script, {.output = output}) != RunStatus::Ok)
            return false;
    }
    return true;
}

} // namespace tavrik
