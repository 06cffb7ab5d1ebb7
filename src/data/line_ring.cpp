#include "data/line_ring.h"

#include "elements/file_output.h"
#include "elements/messages.h"
#include "platform/files.h"
#include "platform/paths.h"
#include "shell/folders.h"
#include "shell/shell.h"

namespace tavrik {

void addRingLine(std::string line)
{
    if (lineRing.size() == lineRingSize)
        lineRing.pop_front();
    lineRing.push_back(std::move(line));
}

bool saveTrace(const std::string& name)
{
    const FileRequest request{"Trace/Event File", "Text Files (*.txt);;All files (*)",
                              joinPath(folders().szPath, "trace.txt"), "txt"};
    const auto path = name.empty() ? shell().askSaveFile(request) : joinPath(folders().szPath, name);
    if (!path)
        return false;

    std::string text;
    for (const std::string& line : lineRing)
        text.append(line).append("\r\n");
    return writeSz(text, *path);
}

} // namespace tavrik
