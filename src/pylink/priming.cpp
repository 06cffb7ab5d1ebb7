/*
 * Turns a bare channel into a usable Python interpreter. The Init exchange comes first and alone
 * decides success; the generated start-up statements, the scripts of the PrimePy folder and a
 * closing `primed()` call follow in that order. The installed distributions are queried in
 * between, because they decide which package scripts run.
 */
#include "pylink/priming.h"

#include "elements/messages.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "platform/text.h"
#include "pylink/interpreters.h"
#include "pylink/link.h"
#include "pylink/python_literal.h"
#include "shell/folders.h"
#include "shell/shell.h"

namespace tavrik {
namespace {

std::string startupStatements(int index)
{
    std::string script = "import sys\nimport os\nimport tavrik as tr\n"
                         "__import__('pytavrik').drop_path_entries('iCLS Client', 'ICLS CLIENT')\n"
                         "__import__('pytavrik').no_input()\n";
    // These lines go in front, so that clearing the namespace can't remove the names that the
    // imports bind.
    if (index == embeddedInterpreter)
        script = "__import__('pytavrik').clear_main()\n__import__('pytavrik').keep_workbench()\npydir = " +
                 pythonLiteral(interpreters()[index].path) + "\n" + script;
    // Comes after the imports because it uses `os`; without a folder the working directory stays
    // as it is.
    if (const std::string& folder = folderExists(folders().szPath) ? folders().szPath : folders().szInstallDir;
        !folder.empty())
        script += "os.chdir(" + pythonLiteral(folder) + ")\n";
    return script;
}

void runPrimeScriptsOn(int index)
{
    const std::string folder = joinPath(folders().szInstallDir, "PrimePy");
    int number = 0;
    // A failed query counts as an empty list, so the two general scripts below still run.
    for (const std::string& distribution : installedDistributions(index).value_or(std::vector<std::string>())) {
        ++number;
        // Only the part before the first space names the script: "numpy 1.26.4" looks for
        // init_numpy.py.
        const auto script = safeJoin(folder, "init_" + distribution.substr(0, distribution.find(' ')) + ".py");
        if (script && fileExists(*script)) {
            shell().showNotice(fmt::sprintf("Loading module number: %2d (%s)", number, distribution));
            runScriptFile(index, *script);
        }
    }
    runScriptFile(index, joinPath(folder, "pyinit.py"));
    runScriptFile(index, joinPath(folder, fmt::format("pyinit{}.py", interpreters()[index].type)));
    shell().showNotice({});
}

} // namespace

bool primeInterpreter(int index, Channel& channel)
{
    bool refused = false;
    // Text that Init sends back counts as a refusal, even when the exchange itself succeeds.
    const auto printRefusal = [&refused](std::string_view text, bool) {
        printAs(MsgClass::Error, text);
        refused = true;
    };
    if (!channel.exchange({MapOp::Init, interpreters()[index].path}, printRefusal) || refused)
        return false;
    // Set after Init has succeeded but before the first script, which thus finds the channel
    // marked.
    channel.primed = true;
    runScriptOn(index, startupStatements(index), {.echo = Echo::Off});
    // np, pd, plt and sm are ready on every interpreter, also after a restart.
    runPrimeScriptsOn(index);
    runScriptOn(index, "__import__('pytavrik').primed()\n", {.echo = Echo::Off});
    return true;
}

std::optional<std::vector<std::string>> installedDistributions(int index)
{
    const auto listing = checkedQueryOn(index, "__import__('pytavrik').print_distributions()");
    if (!listing) {
        printOut("!Bridge operation encountered a problem\n");
        return std::nullopt;
    }
    // The lines are views into `listing`, so they are copied before it goes out of scope.
    const std::vector<std::string_view> lines = splitLines(*listing);
    return std::vector<std::string>(lines.begin(), lines.end());
}

void runPrimeScripts()
{
    if (wasStarted(currentInterpreter()))
        runPrimeScriptsOn(currentInterpreter());
}

} // namespace tavrik
