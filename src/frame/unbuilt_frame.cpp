#include "operations/workbench_operations.h"
#include "shell/not_built.h"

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
    bool execInset(std::string_view, std::string_view, int) override
    {
        if (!std::exchange(told, true))
            notBuilt("execInset");
        return {};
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
    bool told = false;
};

} // namespace

[[gnu::weak]] Operations& workbenchOperations()
{
    static UnbuiltOperations operations;
    return operations;
}

} // namespace tavrik
