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

/// Has the allocator give memory that nothing uses back to the system soon, on every thread, where after a large
/// block had been freed it would keep up to 64 MB beside each thread that ever allocated; the threads that read a
/// long file would keep a hundred megabytes and more. Called once, at the start.
void limitFreeMemoryKept();

/// Gives the system back the memory that has been freed, where the allocator would keep it for later. Worth it after
/// a large load, whose freed blocks would otherwise still count against the program.
void returnFreedMemory();

} // namespace tavrik
