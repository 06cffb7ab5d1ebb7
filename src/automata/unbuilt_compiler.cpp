#include "automata/compiler.h"
#include "automata/run_image.h"
#include "shell/not_built.h"

#include <cstdlib>

#pragma GCC diagnostic ignored "-Wunused-parameter"

namespace tavrik {

[[gnu::weak]] auto buildAutomaton(int row) -> bool
{
    notBuilt("buildAutomaton");
    return {};
}
[[gnu::weak]] auto runImage(std::string_view text, std::string_view imageName) -> bool
{
    notBuilt("runImage");
    return {};
}
[[gnu::weak]] auto runImageCall(std::string_view elementText, ImageArgument kind) -> bool
{
    notBuilt("runImageCall");
    return {};
}

} // namespace tavrik
