// The extension module `tavrik`, through which Python code calls the workbench.

#include "module/host_call.h"
#include "platform/text.h"
#include "runner/python_api.h"

#include <fmt/format.h>

namespace tavrik {
namespace {

// Stands for an argument that was left out, which keeps it distinct from an empty text that the
// caller passed.
constexpr char noText[] = "tr_none";
constexpr char seeManual[] = "Refer to Volume 1 of User Manual for details.";

PyObject* moduleError = nullptr;

// Replaces the exception that a failed parse has set, so that callers see `tavrik.error`. The null
// result lets a method return this call directly.
PyObject* invalidArgument()
{
    PyErr_SetString(moduleError, "Invalid argument");
    return nullptr;
}

/// Lets other Python threads run during the call. A failure raises `tavrik.error` and gives nothing.
template <typename Call>
std::optional<std::string> awaitReply(Call call)
{
    // Until the thread state is restored, the call must not touch Python objects. It also waits
    // for its turn at the socket in this stretch, so a queued call does not hold up the
    // interpreter.
    PyThreadState* const thread = PyEval_SaveThread();
    HostReply reply = call();
    // Has to come before the error is set, since that needs the interpreter lock again.
    PyEval_RestoreThread(thread);
    if (reply.failure.empty())
        return std::move(reply.text);
    PyErr_SetString(moduleError, reply.failure.c_str());
    return std::nullopt;
}

std::optional<std::string> request(std::string_view word, std::string_view text)
{
    return awaitReply([&] { return callHost(word, text); });
}

/// Sends a name and up to two more texts.
std::optional<std::string> requestWithName(std::string_view word, PyObject* arguments)
{
    const char* name = nullptr;
    const char* second = "";
    const char* third = "";
    // Texts left out keep their empty defaults and the commas stay, so a lone name "a" is sent as
    // "a,,".
    if (PyArg_ParseTuple(arguments, "s|ss", &name, &second, &third))
        return request(word, fmt::format("{},{},{}", name, second, third));
    invalidArgument();
    return std::nullopt;
}

/// Sends one optional text.
std::optional<std::string> requestWithText(std::string_view word, PyObject* arguments)
{
    const char* text = noText;
    if (PyArg_ParseTuple(arguments, "|s", &text))
        return request(word, text);
    invalidArgument();
    return std::nullopt;
}

// An empty optional means that the exception is already set, and null passes it on to Python.
PyObject* textResult(const std::optional<std::string>& reply)
{
    return reply ? textObject(*reply).release() : nullptr;
}

// An empty format makes Py_BuildValue return None.
PyObject* noneResult(bool succeeded)
{
    return succeeded ? Py_BuildValue("") : nullptr;
}

// Sends nothing to the workbench itself: it hands the figure to `tr_draw` in `__main__`. Without a
// callable of that name the result is None, while an exception raised inside `tr_draw` reaches the
// caller.
PyObject* show(PyObject*, PyObject* arguments)
{
    PyObject* figure = nullptr;
    if (!PyArg_ParseTuple(arguments, "O", &figure))
        return invalidArgument();
    const PyRef main(PyImport_ImportModule("__main__"));
    const PyRef draw(main ? PyObject_GetAttrString(main.get(), "tr_draw") : nullptr);
    // A failed lookup leaves an exception pending, and returning None with one set would be an
    // error in Python.
    PyErr_Clear();
    if (!draw || !PyCallable_Check(draw.get()))
        return noneResult(true);
    return noneResult(PyRef(PyObject_CallFunctionObjArgs(draw.get(), figure, nullptr)) != nullptr);
}

PyObject* bitmap(PyObject*, PyObject* arguments)
{
    PyObject* picture = nullptr;
    const char* unused = nullptr;
    // The second argument is accepted and ignored.
    const auto bytes = PyArg_ParseTuple(arguments, "O|s", &picture, &unused) ? bytesOf(picture) : std::nullopt;
    if (!bytes)
        return invalidArgument();
    return textResult(awaitReply([&] { return putBitmap(*bytes); }));
}

PyObject* set(PyObject*, PyObject* arguments)
{
    const char* name = nullptr;
    const char* text = "";
    int value = 0;
    if (!PyArg_ParseTuple(arguments, "s|si", &name, &text, &value))
        return invalidArgument();
    // Two requests in order, the second only if the first succeeds. The value goes in hexadecimal:
    // 10 is sent as "a", and -1 as "ffffffff" with a 32-bit int.
    return noneResult(request("setup", text) &&
                      request("set", fmt::format("{},{:x}", name, static_cast<unsigned>(value))));
}

PyObject* job(PyObject*, PyObject* arguments)
{
    return textResult(requestWithText("job", arguments));
}

// Only success counts here; the text of the reply is dropped.
PyObject* gen(PyObject*, PyObject* arguments)
{
    return noneResult(requestWithName("gen", arguments).has_value());
}

PyObject* ask(PyObject*, PyObject* arguments)
{
    constexpr int hexadecimal = 16;
    const auto reply = requestWithText("ask", arguments);
    // The reply is read in base 16, so "10" comes back as the integer 16.
    return reply ? Py_BuildValue("i", leadingInt(*reply, hexadecimal)) : nullptr;
}

PyObject* run(PyObject*, PyObject* arguments)
{
    return textResult(requestWithName("run", arguments));
}

// The empty entry at the end marks the end of the table for Python.
PyMethodDef methods[] = {
    {"show", show, METH_VARARGS, seeManual},         {"bitmap", bitmap, METH_VARARGS, "For internal use only."},
    {"set", set, METH_VARARGS, seeManual},           {"job", job, METH_VARARGS, seeManual},
    {"gen", gen, METH_VARARGS, seeManual},           {"ask", ask, METH_VARARGS, seeManual},
    {"run", run, METH_VARARGS, "Excution machine."}, {},
};

// Completes a new module with its exception type. The module takes a reference of its own to the
// type, so `moduleError` stays valid even if Python code deletes the attribute.
PyObject* withErrorType(PyObject* module)
{
    if (!module)
        return nullptr;
    moduleError = PyErr_NewException(const_cast<char*>("tavrik.error"), nullptr, nullptr);
    return moduleError && PyObject_SetAttrString(module, "error", moduleError) == 0 ? module : nullptr;
}

} // namespace
} // namespace tavrik

#if PY_MAJOR_VERSION >= 3
PyMODINIT_FUNC PyInit_tavrik()
{
    // Static because Python keeps using the definition after this returns. The -1 says that the
    // module keeps its state in globals and does not support sub-interpreters.
    static PyModuleDef definition = {PyModuleDef_HEAD_INIT, "tavrik", "py3 link", -1, tavrik::methods};
    return tavrik::withErrorType(PyModule_Create(&definition));
}
#else
PyMODINIT_FUNC inittavrik()
{
    // Python 2 expects no return value; it notices a failure by the pending exception.
    tavrik::withErrorType(Py_InitModule("tavrik", tavrik::methods));
}
#endif
