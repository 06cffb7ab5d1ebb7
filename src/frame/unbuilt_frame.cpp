/*
 * Stands in for the workbench operations when the program is linked without another definition of
 * workbenchOperations. Its methods report their own name through notBuilt and give back an empty
 * value, except execInset, which stores the settings it knows. The weak definition at the end
 * makes the replacement a matter of linking alone.
 */
#include "operations/workbench_operations.h"
#include "platform/text.h"
#include "shell/flag_words.h"
#include "shell/folders.h"
#include "shell/not_built.h"
#include "shell/settings.h"
#include "shell/state.h"

namespace tavrik {

namespace {

struct UnbuiltOperations : Operations {
    bool execVqzt(std::string_view) override
    {
        notBuilt("execVqzt");
        return {};
    }
    std::string answerRun(std::string_view) override
    {
        notBuilt("answerRun");
        return {};
    }
    bool answerAsk(std::string_view) override
    {
        notBuilt("answerAsk");
        return {};
    }
    bool execInset(std::string_view key, std::string_view view, int) override
    {
        // A copy, since sscanf below needs a terminated string and a string_view doesn't promise
        // one.
        const std::string value(view);
        // This flag word is read as hexadecimal, so "1f" gives 31. Numbered keys carry their index
        // at the end: "user.lastpy3" sets entry 3 of padFilePath, and "user.vista2" with "60 40"
        // sets width share 60 and height share 40 of entry 2. An index outside the array makes
        // at() throw. An unknown key is reported only once startup is done.
        if (key == "sys4flg")
            sys4Flags.raw = leadingInt(value, 16);
        else if (key == "close.state")
            closeState = leadingInt(value);
        else if (key == "user.szDataFiles")
            szDataFiles = value;
        else if (key == "user.szDiagFiles")
            szDiagFiles = value;
        else if (key == "user.szPath")
            szPath = value;
        else if (key.starts_with("user.lastpy"))
            padFilePath.at(leadingInt(key.substr(11))) = value;
        else if (key.starts_with("user.vista"))
            std::sscanf(value.c_str(), "%d %d", &vistaWidthShare.at(key.back() - '0'),
                        &vistaHeightShare.at(key.back() - '0'));
        else if (startupDone)
            notBuilt("execInset");
        return true;
    }
    void runCommand(std::string_view, std::string_view) override { notBuilt("runCommand"); }
    bool execElement(Flags<ExecFlag>, std::string_view) override
    {
        notBuilt("execElement");
        return {};
    }
    bool execInsertLines(Flags<ExecFlag>, std::string_view) override
    {
        notBuilt("execInsertLines");
        return {};
    }
    void selectByName(std::string_view, SelectMode) override { notBuilt("selectByName"); }
    std::optional<std::string> elementLabel(NodeId) override
    {
        notBuilt("elementLabel");
        return {};
    }
    bool fireTimers(int) override
    {
        notBuilt("fireTimers");
        return {};
    }
};

} // namespace

// A normal definition elsewhere wins over this weak one at link time. The object is made at the
// first call and shared by all callers.
[[gnu::weak]] Operations& workbenchOperations()
{
    static UnbuiltOperations operations;
    return operations;
}

} // namespace tavrik
