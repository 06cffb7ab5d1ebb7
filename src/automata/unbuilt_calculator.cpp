#include "automata/signature.h"
#include "shell/not_built.h"

#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace tavrik {

[[gnu::weak]] void initProcesses()
{
    notBuilt("initProcesses");
}
[[gnu::weak]] auto runSignature(std::string_view registerName) -> int
{
    notBuilt("runSignature");
    return 0;
}

} // namespace tavrik
