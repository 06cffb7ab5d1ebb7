#pragma once

namespace tavrik {

/// A figure that the system does not tell is 0.
struct SystemInfo {
    unsigned memoryMegabytes = 0;
    unsigned processors = 0;
    unsigned processorFamily = 0;
    unsigned processorRevision = 0; ///< the model above the low byte, the stepping in it
};

SystemInfo systemInfo();

/// Gives the system back the memory that has been freed, where the allocator would keep it for later. Worth it after
/// a large load, whose freed blocks would otherwise still count against the program.
void returnFreedMemory();

} // namespace tavrik
