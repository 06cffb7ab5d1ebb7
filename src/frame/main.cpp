#include "shell/not_built.h"

int main()
{
    tavrik::notBuilt("Workbench");
    return 1;
}
