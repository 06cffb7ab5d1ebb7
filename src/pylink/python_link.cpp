/*
 * Defines PythonLink's constructor and destructor where RequestPipe is complete, as its
 * `unique_ptr` needs.
 */
#include "pylink/python_link.h"

#include "pylink/request_pipe.h"
#include "shell/shell.h"

namespace tavrik {

PythonLink::PythonLink() = default;
PythonLink::~PythonLink() = default;

PythonLink& pythonLink()
{
    return shell().pythonLink();
}

} // namespace tavrik
