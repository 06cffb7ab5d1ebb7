#pragma once

// The C API, with the few differences between Python 2 and Python 3 settled.

#define PY_SSIZE_T_CLEAN
#include <Python.h>
#include <pythread.h>

#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace tavrik {

struct ReleasePyRef {
    void operator()(PyObject* object) const { Py_DECREF(object); }
};

/// An owned reference.
using PyRef = std::unique_ptr<PyObject, ReleasePyRef>;

/// A new `str`.
inline PyRef textObject(std::string_view text)
{
    const auto size = static_cast<Py_ssize_t>(text.size());
#if PY_MAJOR_VERSION >= 3
    return PyRef(PyUnicode_DecodeUTF8(text.data(), size, "replace"));
#else
    return PyRef(PyString_FromStringAndSize(text.data(), size));
#endif
}

/// The bytes of a byte string, or a Unicode string as UTF-8. Nothing for any other object.
inline std::optional<std::string> bytesOf(PyObject* object)
{
    PyRef encoded;
    if (object && PyUnicode_Check(object)) {
        encoded.reset(PyUnicode_AsEncodedString(object, "utf-8", "backslashreplace"));
        object = encoded.get();
    }
    if (!object || !PyBytes_Check(object))
        return std::nullopt;
    return std::string(PyBytes_AsString(object), static_cast<std::size_t>(PyBytes_Size(object)));
}

} // namespace tavrik
