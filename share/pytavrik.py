"""Tavrik's support inside each Python interpreter, from 2.7 on.

The statement runner imports this module and calls run_script; the start-up scripts in PrimePy and the Python
Components dialog use the rest. It loads quickly because it imports a package only when the user needs it.
"""

import importlib
import io
import os
import sys
import types

_main = sys.modules['__main__'].__dict__
_compiled = {}


def run_script(text, names):
    """Runs the text with the dictionary as its globals, and returns the dictionary."""
    if text not in _compiled:
        _compiled[text] = compile(text, '<capture>', 'exec')
    eval(_compiled[text], names)
    return names


def clear_main():
    """Forgets the user's names and figures, which is as near as an embedded interpreter comes to a restart."""
    for name in list(_main):
        if not name.startswith('__'):
            del _main[name]
    if 'matplotlib.pyplot' in sys.modules:
        sys.modules['matplotlib.pyplot'].close('all')


def drop_path_entries(*parts):
    """Removes the folders from PATH that contain one of the texts."""
    folders = os.environ.get('PATH', '').split(os.pathsep)
    kept = [folder for folder in folders if not any(part in folder[1:] for part in parts)]
    if kept != folders:
        os.environ['PATH'] = os.pathsep.join(kept)


def lazy_module(name):
    """Stands in for a module until it is first used; then the module takes its place among the user's names."""
    if name in sys.modules:
        return sys.modules[name]

    def load():
        module = importlib.import_module(name)
        for alias in [alias for alias, value in _main.items() if value is stand_in]:
            _main[alias] = module
        return module

    members = {
        '__module__': types.ModuleType.__module__,
        '__getattribute__': lambda self, key: type(self) if key == '__class__' else getattr(load(), key),
        '__setattr__': lambda self, key, value: setattr(load(), key, value),
        '__dir__': lambda self: dir(load()),
        '__repr__': lambda self: "<module '%s'>" % name,
    }
    stand_in = type('module', (types.ModuleType,), members)(name)
    return stand_in


def draw(source):
    """Sends a figure, or pyplot's current one, to the workbench as a BMP file of 256 colours, and closes it."""
    import matplotlib.pyplot as pyplot
    import tavrik
    from matplotlib.backends.backend_agg import FigureCanvasAgg
    from PIL import Image

    figure = source.gcf() if hasattr(source, 'gcf') else source
    try:
        figure.set_dpi(figure.get_dpi() * _main.get('tr_gain', 1.0))
        pixels, size = FigureCanvasAgg(figure).print_to_buffer()
    finally:
        pyplot.close(figure)
    picture = io.BytesIO()
    Image.frombytes('RGBA', size, pixels).convert('RGB').quantize(256).save(picture, 'BMP')
    tavrik.bitmap(picture.getvalue())


def sheet_names(path):
    """The names of a workbook's sheets."""
    import pandas
    with pandas.ExcelFile(path) as workbook:
        return list(workbook.sheet_names)


def read_sheet(path, sheet):
    """One sheet of a workbook as a DataFrame."""
    import pandas
    return pandas.read_excel(path, sheet_name=sheet)


def _metadata(path):
    """The header fields of an installed distribution."""
    for candidate in (os.path.join(path, 'METADATA'), os.path.join(path, 'PKG-INFO'), path):
        if os.path.isfile(candidate):
            with io.open(candidate, encoding='utf-8', errors='replace') as lines:
                fields = {}
                for line in lines:
                    key, _, value = line.partition(':')
                    fields.setdefault(key, value.strip())
                    if not line.strip() or ('Name' in fields and 'Version' in fields):
                        break
                return fields
    return {}


def print_distributions():
    """Prints "name version" for each installed distribution. importlib.metadata would take ten times as long."""
    found = {}
    for folder in sys.path:
        for entry in os.listdir(folder) if os.path.isdir(folder) else ():
            fields = _metadata(os.path.join(folder, entry)) if entry.endswith(('.dist-info', '.egg-info')) else {}
            if fields.get('Name'):
                found.setdefault(fields['Name'].lower(), '%s %s' % (fields['Name'], fields.get('Version', '')))
    for key in sorted(found):
        print(found[key])


_SHOWN_LENGTH = 200


def _print_object(name, value):
    kind = type(value)
    type_name = kind.__name__
    if kind.__module__ not in ('builtins', '__builtin__'):
        type_name = '%s.%s' % (kind.__module__, type_name)
    if kind in (list, tuple, str):
        value = value[:_SHOWN_LENGTH]
    try:
        text = ' '.join(str(value)[:_SHOWN_LENGTH].split())
    except Exception:  # a value that can't be shown is still listed
        text = ''
    print('\t'.join((name, type_name, text)))


def _print_columns(name, frame):
    for position, column in enumerate(frame.columns):
        is_attribute = str(column).replace('_', 'x').isalnum() and str(column)[0].isalpha()
        if is_attribute and not hasattr(type(frame), str(column)):
            _print_object('%s.%s' % (name, column), frame.iloc[:, position])
        else:
            _print_object('%s[%r]' % (name, column), frame.iloc[:, position])


def print_globals():
    """Prints the name, the type and the start of the value of each global and DataFrame column, between tabs."""
    for name, value in sorted(_main.items()):
        _print_object(name, value)
        if type(value).__name__ == 'DataFrame' and type(value).__module__.startswith('pandas'):
            _print_columns(name, value)


class _EmptyInput(io.StringIO):
    """Makes input() fail at once. It stays open, although exit() closes standard input."""

    def close(self):
        pass


def _settle_in():
    signal = importlib.import_module('_signal' if sys.version_info[0] > 2 else 'signal')
    # Importing that module claims Ctrl+C, which belongs to the program around us.
    if signal.getsignal(signal.SIGINT) is signal.default_int_handler:
        signal.signal(signal.SIGINT, signal.SIG_DFL)
    # Python code expects an exception from a broken pipe, not the end of the process.
    signal.signal(signal.SIGPIPE, signal.SIG_IGN)
    sys.stdin = _EmptyInput()
    sys.argv = ['']
    # Any other backend would start a GUI toolkit on the interpreter's thread.
    os.environ['MPLBACKEND'] = 'Agg'


_settle_in()
