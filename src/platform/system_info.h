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

} // namespace tavrik
