/*
 * Stands in for the user's frame: while it lives it is the installed shell and message sink, with
 * its folders below the temporary home. Code under test calls it through the shell interface, and
 * the test reads back what it recorded.
 */
#include "support/headless_shell.h"

#include "platform/check.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "shell/folders.h"
#include "support/environment.h"

namespace tavrik::test {

HeadlessShell::HeadlessShell()
{
    values.folders.szInstallDir = stageFolder();
    values.folders.szPath = values.folders.szDataRoot = joinPath(homeFolder(), "Documents/Tavrik 3.0");
    check(!makeFolders(values.folders.szDataRoot), "the temporary home is writable");
    setShell(this);
    // The previous sink is kept for the destructor. Error text goes into both strings, so trace
    // keeps the full order of messages.
    previousSink_ = setMessageSink([this](MsgClass msgClass, std::string_view text) {
        trace += text;
        if (msgClass == MsgClass::Error)
            errors += text;
    });
}

HeadlessShell::~HeadlessShell()
{
    // The sink captures this object, so it must be replaced before the members go.
    setMessageSink(std::move(previousSink_));
    setShell(nullptr);
}

bool HeadlessShell::command(Cmd id, const CommandArgument&)
{
    commands.push_back(id);
    return true;
}

bool HeadlessShell::record(std::string_view line)
{
    operationLines.emplace_back(line);
    return true;
}

std::optional<std::string> HeadlessShell::nextAnswer()
{
    if (answers.empty())
        return std::nullopt;
    std::string answer = std::move(answers.front());
    answers.pop_front();
    return answer;
}

} // namespace tavrik::test
