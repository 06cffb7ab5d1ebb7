#include "runner/interpreter.h"

#include "platform/text.h"
#include "runner/python_api.h"

#include <pthread.h>

#include <csignal>
#include <future>
#include <thread>
#include <utility>

namespace tavrik {
namespace {

/// Takes what the last statement printed and starts a fresh buffer. Warnings and other writes to standard error
/// belong to the statement's output too, or they would be lost on the workbench's terminal.
constexpr char captureText[] =
    "vqzt_value = tr_buf.getvalue()\ntr_buf.close()\nsys.stdout = sys.stderr = tr_buf = StringIO()\n";

class InterpreterLock {
public:
    InterpreterLock() = default;
    InterpreterLock(const InterpreterLock&) = delete;
    ~InterpreterLock() { PyGILState_Release(state_); }

private:
    PyGILState_STATE state_ = PyGILState_Ensure();
};

// Python finds its library, and a virtual environment, from the path of its program. The process's locale and
// signal handlers are left alone.
#if PY_VERSION_HEX >= 0x03080000
bool initialize(const std::string& program)
{
    PyPreConfig encoding;
    PyPreConfig_InitPythonConfig(&encoding);
    encoding.configure_locale = 0;
    encoding.utf8_mode = 1;
    if (PyStatus_Exception(Py_PreInitialize(&encoding)))
        return false;

    PyConfig config;
    PyConfig_InitPythonConfig(&config);
    config.install_signal_handlers = 0;
    config.configure_c_stdio = 0;
    const bool started = !PyStatus_Exception(PyConfig_SetBytesString(&config, &config.program_name, program.c_str())) &&
                         !PyStatus_Exception(Py_InitializeFromConfig(&config));
    PyConfig_Clear(&config);
    return started;
}
#else
bool initialize(const std::string& program)
{
    // Python keeps the pointer.
#if PY_MAJOR_VERSION >= 3
    Py_SetProgramName(Py_DecodeLocale(program.c_str(), nullptr));
#else
    Py_SetProgramName(strdup(program.c_str()));
#endif
    Py_InitializeEx(0);
    PyEval_InitThreads();
    return true;
}
#endif

/// What breaks a blocked call: Python's own handler, set on the interpreter's thread, raises KeyboardInterrupt for it.
/// A sleep, a wait or a read that the signal ends is one that Python retries only after running the handler.
constexpr int breakSignal = SIGUSR2;
constexpr char breakHandler[] = "import signal\nsignal.signal(signal.SIGUSR2, signal.default_int_handler)\n";

/// Whether Python's handler is in place: without one, the signal would end the process.
bool breakSignalHandled()
{
    struct sigaction current = {};
    return sigaction(breakSignal, nullptr, &current) == 0 && current.sa_handler != SIG_DFL &&
           current.sa_handler != SIG_IGN;
}

/// Compiles and runs a statement as the interactive prompt does, under the name that tracebacks give it.
PyObject* runSource(const std::string& statement, const std::string& name, PyObject* names, PyCompilerFlags& flags)
{
#if PY_MAJOR_VERSION >= 3
    const PyRef code(Py_CompileStringExFlags(statement.c_str(), name.c_str(), Py_single_input, &flags, -1));
    return code ? PyEval_EvalCode(code.get(), names, names) : nullptr;
#else
    const PyRef code(Py_CompileStringFlags(statement.c_str(), name.c_str(), Py_single_input, &flags));
    return code ? PyEval_EvalCode(reinterpret_cast<PyCodeObject*>(code.get()), names, names) : nullptr;
#endif
}

/// A function of a module; null when either is missing.
PyRef importFunction(const char* moduleName, const char* name)
{
    const PyRef module(PyImport_ImportModule(moduleName));
    PyRef function(module ? PyObject_GetAttrString(module.get(), name) : nullptr);
    PyErr_Clear();
    return function && PyCallable_Check(function.get()) ? std::move(function) : nullptr;
}

/// The frames of the support module tell the user nothing.
bool isShown(std::string_view entry)
{
    const std::string_view firstLine = entry.substr(0, entry.find('\n'));
    return !(entry.starts_with("  File \"") && contains(firstLine, "/pytavrik.py\""));
}

} // namespace

// These references are kept for the life of the process.
struct Interpreter::State {
    PyObject* mainDict = nullptr;
    PyObject* runDict = nullptr; ///< holds the capture buffer, out of the user's sight
    PyObject* runScript = nullptr;
    PyObject* formatException = nullptr;
    PyObject* beginStatement = nullptr; ///< tells the support module whose output a statement's is
    std::string captureScript;
    decltype(PyThread_get_thread_ident()) thread = 0;
    pthread_t nativeThread{};
    bool breakable = false; ///< a blocked call can be broken into

    // Guarded by the interpreter's lock.
    bool running = false;
    bool exceptionSent = false;
};

std::string Interpreter::version()
{
    return std::to_string(PY_MAJOR_VERSION) + "." + std::to_string(PY_MINOR_VERSION);
}

Interpreter::Interpreter() : state_(std::make_unique<State>()) {}

Interpreter::~Interpreter() = default;

bool Interpreter::ready() const
{
    return state_->runScript && state_->formatException;
}

Interpreter::Start Interpreter::start(const std::string& home, const std::string& moduleFolder, int outputDescriptor)
{
    if (ready())
        return Start::Ready;
    if (!Py_IsInitialized()) {
        if (!initialize(home + "/bin/python" + version()))
            return Start::Failed;
        PyList_Insert(PySys_GetObject(const_cast<char*>("path")), 0, textObject(moduleFolder).get());
        state_->mainDict = PyModule_GetDict(PyImport_AddModule("__main__"));
        state_->runDict = PyDict_New();
        state_->thread = PyThread_get_thread_ident();
        state_->nativeThread = pthread_self();
        // Python takes signals only on the thread that started it, which is this one.
        state_->breakable =
            PyRef(PyRun_String(breakHandler, Py_file_input, state_->runDict, state_->runDict)) && breakSignalHandled();
        PyErr_Clear();
        PyEval_SaveThread();
    }
    const InterpreterLock lock;
    state_->formatException = importFunction("traceback", "format_exception").release();
    state_->runScript = importFunction("pytavrik", "run_script").release();
    if (!state_->runScript)
        return Start::NoSupportModule;
    state_->beginStatement = importFunction("pytavrik", "begin_statement").release();
    if (const PyRef route = importFunction("pytavrik", "route_output"))
        PyRef(PyObject_CallFunction(route.get(), const_cast<char*>("i"), outputDescriptor));
    PyErr_Clear();
    return ready() ? Start::Ready : Start::Failed;
}

Interpreter::Outcome Interpreter::redirectOutput(const std::string& captureScript)
{
    const InterpreterLock lock;
    state_->captureScript = captureScript;
    return restoreCapture();
}

Interpreter::Outcome Interpreter::restoreCapture()
{
    Outcome outcome = capture(state_->captureScript);
    if (outcome.output)
        capture(captureText);
    return outcome;
}

Interpreter::Outcome Interpreter::capture(const std::string& script)
{
    const PyRef result(
        PyObject_CallFunctionObjArgs(state_->runScript, textObject(script).get(), state_->runDict, nullptr));
    if (!result)
        return {.traceback = takeTraceback()};
    return {.output = bytesOf(PyDict_GetItemString(result.get(), "vqzt_value"))};
}

Interpreter::Outcome Interpreter::run(const std::string& statement, Warnings warnings, const std::string& sourceName)
{
    if (statement.find('\0') != std::string::npos)
        return {"", "SyntaxError: source code cannot contain null bytes\n"};
    const InterpreterLock lock;
    if (interrupted_)
        return {"", ""};

    if (warnings == Warnings::Dropped)
        dropStandardError();
    if (state_->beginStatement) {
        const PyRef begun(PyObject_CallFunctionObjArgs(state_->beginStatement,
                                                       warnings == Warnings::Dropped ? Py_True : Py_False, nullptr));
        PyErr_Clear();
    }

    PyObject* const names = state_->mainDict;
    PyCompilerFlags flags{};
    flags.cf_flags = PyCF_SOURCE_IS_UTF8;
    state_->running = true;
    const bool raised = !PyRef(runSource(statement, sourceName.empty() ? "<string>" : sourceName, names, flags));
    state_->running = false;
    const std::string traceback = raised ? takeTraceback() : std::string();

    if (std::exchange(state_->exceptionSent, false)) {
        // An interruption that came too late for the statement is spent here, not on the next one.
        const PyRef spent(PyRun_String("[0 for _ in (0,)]", Py_eval_input, state_->runDict, state_->runDict));
        PyErr_CheckSignals();
        PyErr_Clear();
    }
    Outcome outcome = capture(captureText);
    if (!outcome.traceback.empty())
        restoreCapture(); // the statement has closed standard output
    outcome.traceback.insert(0, traceback);
    return outcome;
}

// The next capture points standard error at its buffer again.
void Interpreter::dropStandardError()
{
    PyObject* const makeBuffer = PyDict_GetItemString(state_->runDict, "StringIO");
    const PyRef sink(makeBuffer ? PyObject_CallObject(makeBuffer, nullptr) : nullptr);
    PyErr_Clear();
    if (sink)
        PySys_SetObject(const_cast<char*>("stderr"), sink.get());
}

// PyErr_Print is of no use here: it would end the process for `exit()`.
std::string Interpreter::takeTraceback()
{
    PyObject* parts[3] = {};
    PyErr_Fetch(&parts[0], &parts[1], &parts[2]);
    PyErr_NormalizeException(&parts[0], &parts[1], &parts[2]);
    const PyRef type(parts[0]), value(parts[1]), frames(parts[2]);
    const auto orNone = [](const PyRef& object) { return object ? object.get() : Py_None; };
    const PyRef entries(
        PyObject_CallFunctionObjArgs(state_->formatException, orNone(type), orNone(value), orNone(frames), nullptr));

    std::string traceback;
    for (Py_ssize_t i = 0; entries && i < PyList_Size(entries.get()); ++i) {
        if (const auto entry = bytesOf(PyList_GetItem(entries.get(), i)); entry && isShown(*entry))
            traceback += *entry;
    }
    PyErr_Clear();
    if (traceback.empty())
        traceback = std::string(type ? PyExceptionClass_Name(type.get()) : "Exception") + "\n";
    return traceback;
}

void Interpreter::haltForExit(std::chrono::milliseconds patience)
{
    if (!Py_IsInitialized())
        return;
    auto taken = std::make_shared<std::promise<void>>();
    std::future<void> halted = taken->get_future();
    std::thread([taken] {
        PyGILState_Ensure(); // and never released
        taken->set_value();
    }).detach();
    halted.wait_for(patience);
}

void Interpreter::interrupt()
{
    // One interruption is enough, and a second one could reach the next statement.
    if (interrupted_.exchange(true) || !Py_IsInitialized())
        return;
    // The lock may be long in coming, so another thread waits for it. A statement in a blocking call has given the
    // lock up, and the signal ends that call; one that computes in C holds it, and stops only when that call returns.
    std::thread([this] {
        const InterpreterLock lock;
        if (state_->running && interrupted_) {
            PyThreadState_SetAsyncExc(state_->thread, PyExc_KeyboardInterrupt);
            if (state_->breakable)
                pthread_kill(state_->nativeThread, breakSignal);
            state_->exceptionSent = true;
        }
    }).detach();
}

} // namespace tavrik
