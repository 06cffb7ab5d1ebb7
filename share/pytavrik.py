"""Tavrik's support inside each Python interpreter, from 2.7 on.

The statement runner imports this module and calls run_script; the start-up scripts in PrimePy and the Python
Components dialog use the rest. It loads quickly because it imports a package only when the user needs it.
"""

import codecs
import importlib
import io
import os
import sys
import types

try:
    from _thread import allocate_lock as _lock, get_ident as _thread_id, start_new_thread as _start_thread
except ImportError:
    from thread import allocate_lock as _lock, get_ident as _thread_id, start_new_thread as _start_thread

_main = sys.modules['__main__'].__dict__
_compiled = {}
_text_type = type(u'')


class _Route(object):
    """Where the standard streams write. Everything goes into the workbench's output pipe, in the order written and
    by whatever thread, so that it reaches Trace as it is printed; only what a query prints on the runner's own
    thread is kept apart, as the query's answer."""
    descriptor = None
    runner = None
    private = False
    written = 0  # by the runner's thread during the running statement
    limit = 1 << 23
    held = {}  # by thread, what it has printed of a line that it has not ended yet
    lock = _lock()


def route_output(descriptor):
    """Called by the runner on its own thread once Python has started."""
    _Route.descriptor = descriptor
    _Route.runner = _thread_id()


def begin_statement(private):
    _Route.private = private
    _Route.written = 0
    # Two threads that import one package at once can meet halfway, and one of them then finds a part of it missing.
    if not _Preload.priming:
        await_preloads()
        _take_places()


def _send(text):
    """Writes into the pipe; True when the text has gone there."""
    own = _thread_id() == _Route.runner
    if _Route.descriptor is None or (own and _Route.private):
        return False
    if own:
        _Route.written += len(text)
        if _Route.written > _Route.limit:
            raise IOError('the statement has printed too much')
    data = text.encode('utf-8', 'backslashreplace') if isinstance(text, _text_type) else text
    # `print` writes its parts one by one; a line goes whole, so that another thread's can't cut into it.
    with _Route.lock:
        data = _Route.held.pop(_thread_id(), b'') + data
        end = data.rfind(b'\n') + 1
        if end < len(data):
            _Route.held[_thread_id()] = data[end:]
    _write_all(data[:end])
    return True


def _release():
    """Sends what the current thread has printed of an unfinished line."""
    with _Route.lock:
        data = _Route.held.pop(_thread_id(), b'')
    _write_all(data)


def _write_all(data):
    while data:
        data = data[os.write(_Route.descriptor, data):]


class _CapturedBytes(io.RawIOBase):
    """The binary side of the captured output, as `sys.stdout.buffer`: what is written there joins the text, and a
    byte that is no part of UTF-8 shows as its escape."""

    def __init__(self, text):
        io.RawIOBase.__init__(self)
        self._text = text
        self._decoder = codecs.getincrementaldecoder('utf-8')('backslashreplace')

    def writable(self):
        return True

    def write(self, data):
        self._text.write(self._decoder.decode(bytes(data)))
        return len(data)

    def finish(self):
        """Shows the bytes of a character that was left unfinished, even past the limit of the output."""
        rest = self._decoder.decode(b'', True)
        if rest and not _send(rest):
            io.StringIO.write(self._text, rest)


class _Capture(io.StringIO):
    """Collects one statement's output, and stops an endless printing loop before it has taken all memory. Like the
    console's, it has an encoding and a binary side."""

    limit = 1 << 26
    encoding = 'utf-8'
    errors = 'strict'

    def __init__(self, *arguments):
        io.StringIO.__init__(self, *arguments)
        self.buffer = _CapturedBytes(self)

    def write(self, text):
        # A handler of `logging` may keep an earlier statement's stream, which is closed by now.
        if _send(text):
            return len(text)
        if self.tell() > self.limit:
            raise IOError('the statement has printed too much')
        return io.StringIO.write(self, text)

    def flush(self):
        _release()
        if not self.closed:
            io.StringIO.flush(self)

    def getvalue(self):
        # Called on the runner's thread when a statement has ended.
        if not self.closed:
            self.buffer.finish()
        _release()
        return io.StringIO.getvalue(self)


def run_script(text, names):
    """Runs the text with the dictionary as its globals, and returns the dictionary."""
    if text not in _compiled:
        _compiled[text] = compile(text, '<capture>', 'exec')
    eval(_compiled[text], names)
    if names.get('StringIO') is io.StringIO:
        names['StringIO'] = _Capture
    return names


def is_expression(text):
    """Whether the text is one expression, whose value a program can keep."""
    try:
        compile(text, '<program>', 'eval')
    except Exception:
        return False
    return True


def shows_result(text, result):
    """Whether a program that ran stored a value under the result, a name or a tuple of names, and left it to be
    printed: it assigns one of the names, and no print mentions one or gives the value that one is assigned."""
    import ast
    try:
        tree = ast.parse(text)
        wanted = set(each.id for each in ast.walk(ast.parse(result, mode='eval')) if isinstance(each, ast.Name))
    except Exception:
        return False

    def names_in(node):
        return set(each.id for each in ast.walk(node) if isinstance(each, ast.Name))

    def is_print(node):
        return (isinstance(node, ast.Call) and isinstance(node.func, ast.Name) and node.func.id == 'print') or \
            type(node).__name__ == 'Print'

    stores = False
    for node in ast.walk(tree):
        if isinstance(node, ast.Name) and isinstance(node.ctx, ast.Store) and node.id in wanted:
            stores = True
        elif is_print(node) and wanted & names_in(node):
            return False
        elif isinstance(node, ast.Assign) and wanted & names_in(ast.Tuple(node.targets, ast.Store())) and \
                any(is_print(each) for each in ast.walk(node.value)):
            return False
    return stores


def clear_main():
    """Forgets the user's names and figures, which is as near as an embedded interpreter comes to a restart."""
    for name in list(_main):
        if not name.startswith('__'):
            del _main[name]
    pyplot = _imported('matplotlib.pyplot')
    if pyplot is not None:
        pyplot.close('all')


_NO_INPUT = 'a Pad has no input to read: give the value in the statement instead of asking for it'


class _NoInput(io.TextIOBase):
    """Standard input of a Pad's interpreter, which has nobody to type at it."""

    def readable(self):
        return True

    def read(self, size=-1):
        raise EOFError(_NO_INPUT)

    def readline(self, size=-1):
        raise EOFError(_NO_INPUT)


def _no_input(prompt=''):
    raise EOFError(_NO_INPUT)


def no_input():
    """Makes input() and sys.stdin say that there is nothing to read, rather than wait or end without a word."""
    try:
        import builtins
    except ImportError:
        import __builtin__ as builtins
        builtins.raw_input = _no_input
    builtins.input = _no_input
    sys.stdin = _NoInput()


_EXIT = 'os._exit would end the workbench that this Python runs in, and its unsaved work with it; FILE > Exit ends it'


def keep_workbench():
    """Makes os._exit in a statement end that statement, as exit() does, rather than the workbench. A process that
    os.fork made, such as a worker of multiprocessing, still ends."""
    if getattr(os._exit, 'keeps_workbench', False):
        return
    end_process = os._exit
    workbench = os.getpid()

    def _exit(status):
        if os.getpid() != workbench:
            end_process(status)
        raise SystemExit(_EXIT)

    _exit.keeps_workbench = True
    os._exit = _exit


def drop_path_entries(*parts):
    """Removes the folders from PATH that contain one of the texts."""
    folders = os.environ.get('PATH', '').split(os.pathsep)
    kept = [folder for folder in folders if not any(part in folder[1:] for part in parts)]
    if kept != folders:
        os.environ['PATH'] = os.pathsep.join(kept)


def _imported(name):
    """The module once its import has ended, else None. One that another thread is still importing is among the
    modules too, but not yet whole."""
    module = sys.modules.get(name)
    if getattr(getattr(module, '__spec__', None), '_initializing', False):
        return None
    return module


class _StandIns(object):
    """The stand-ins of modules that had not been imported when they were made, by the module's name."""
    waiting = {}


def _take_place(name, module):
    for stand_in in _StandIns.waiting.pop(name, ()):
        for alias in [alias for alias, value in _main.items() if value is stand_in]:
            _main[alias] = module


def _take_places():
    """The modules imported meanwhile take the place of their stand-ins among the user's names."""
    for name in list(_StandIns.waiting):
        module = _imported(name)
        if module is not None:
            _take_place(name, module)


def lazy_module(name):
    """Stands in for a module until it is first used, or until a statement finds it imported; then the module takes
    its place among the user's names."""
    module = _imported(name)
    if module is not None:
        return module

    def load():
        module = importlib.import_module(name)
        _take_place(name, module)
        return module

    members = {
        '__module__': types.ModuleType.__module__,
        '__getattribute__': lambda self, key: type(self) if key == '__class__' else getattr(load(), key),
        '__setattr__': lambda self, key, value: setattr(load(), key, value),
        '__dir__': lambda self: dir(load()),
        '__repr__': lambda self: "<module '%s'>" % name,
    }
    stand_in = type('module', (types.ModuleType,), members)(name)
    _StandIns.waiting.setdefault(name, []).append(stand_in)
    return stand_in


class _Preload(object):
    """The modules that wait to be imported in the background, in the order asked."""
    waiting = []
    lock = _lock()
    busy = _lock()  # held while a thread imports them
    # The statements that prime the interpreter import none of them, so they go on beside the imports, and the
    # workbench's window comes up meanwhile; `primed` ends that time.
    priming = True


def preload(name):
    """Imports a module on a thread of its own while the workbench starts and the user types, so that the first
    statement that uses it need not wait as long. Python's import lock makes a statement that needs the module
    meanwhile wait for the import under way, not import it twice."""
    with _Preload.lock:
        _Preload.waiting.append(name)
        if not _Preload.busy.acquire(False):
            return  # the thread at work takes this one too
    _start_thread(_preload_waiting, ())


def _preload_waiting():
    while True:
        with _Preload.lock:
            if not _Preload.waiting:
                _Preload.busy.release()
                return
            name = _Preload.waiting.pop(0)
        try:
            importlib.import_module(name)
        except BaseException:  # the user's own import meets the fault again and reports it
            pass


def primed():
    """From now on a statement waits for the imports under way before it runs."""
    _Preload.priming = False


def await_preloads():
    """Returns once the modules asked for have been imported, or have failed to."""
    with _Preload.busy:
        pass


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


# Workbooks are read with xlrd itself: pandas refuses the xlrd that Debian 12 ships, which reads them well.
def _open_workbook(path):
    import xlrd
    _refuse_zip_bomb(path)
    return xlrd.open_workbook(path, on_demand=True)


# xlrd reads a workbook that is a zip archive, whatever its name says, and unpacks each part whole into memory. Real
# workbooks pack their XML some ten to thirty times; a small file that claims far more would hold the window for
# minutes, or exhaust the memory.
_MOST_PACKING = 100
_MOST_UNPACKED_QUIETLY = 64 << 20


def _refuse_zip_bomb(path):
    import zipfile
    if not zipfile.is_zipfile(path):
        return
    with zipfile.ZipFile(path) as archive:
        unpacked = sum(item.file_size for item in archive.infolist())
    packed = max(os.path.getsize(path), 1)
    if unpacked > _MOST_UNPACKED_QUIETLY and unpacked > _MOST_PACKING * packed:
        raise ValueError('the workbook would unpack to %d MB from a file of %d KB, more than a workbook packs'
                         % (unpacked >> 20, packed >> 10))


def sheet_names(path):
    """The names of a workbook's sheets."""
    workbook = _open_workbook(path)
    try:
        return workbook.sheet_names()
    finally:
        workbook.release_resources()


def _cell_value(cell, datemode):
    """A cell's value as pandas' own reader of workbooks gives it: whole numbers as int, dates as datetime, a time
    of day alone as time, an error as NaN."""
    import datetime
    import xlrd
    if cell.ctype == xlrd.XL_CELL_DATE:
        try:
            moment = xlrd.xldate_as_datetime(cell.value, datemode)
        except (OverflowError, ValueError):
            return cell.value
        day_zero = datetime.date(1904, 1, 1) if datemode else datetime.date(1899, 12, 31)
        return moment.time() if moment.date() == day_zero else moment
    if cell.ctype == xlrd.XL_CELL_ERROR:
        return float('nan')
    if cell.ctype == xlrd.XL_CELL_BOOLEAN:
        return bool(cell.value)
    if cell.ctype == xlrd.XL_CELL_NUMBER and float(cell.value).is_integer():
        return int(cell.value)
    return cell.value


def read_sheet(path, sheet):
    """One sheet of a workbook as a DataFrame, its first row the column names."""
    import pandas
    from pandas.io.parsers import TextParser
    workbook = _open_workbook(path)
    try:
        cells = workbook.sheet_by_name(sheet)
        rows = [[_cell_value(cell, workbook.datemode) for cell in cells.row(row)] for row in range(cells.nrows)]
    finally:
        workbook.release_resources()
    return TextParser(rows, header=0).read() if rows else pandas.DataFrame()


# The tags of a column file's cells. data/column_file.h describes the file.
_INTEGER, _FLOAT, _TEXT, _WIDE_NUMBER, _NEGATIVE_ZERO, _BOOLEAN, _MISSING_WORD = range(7)

# What pandas 1.5 reads as missing, where the pandas at hand does not say.
_MISSING_WORDS = {'', '#N/A', '#N/A N/A', '#NA', '-1.#IND', '-1.#QNAN', '-NaN', '-nan', '1.#IND', '1.#QNAN', '<NA>',
                  'N/A', 'NA', 'NULL', 'NaN', 'n/a', 'nan', 'null'}


def _missing_words():
    try:
        from pandas._libs.parsers import STR_NA_VALUES
        return STR_NA_VALUES
    except ImportError:
        return _MISSING_WORDS


# A column file of up to this many bytes is read in one go, and its parts taken from memory.
_WHOLE_COLUMN_FILE = 16 << 20


class _ColumnFileReader(object):
    """Takes the parts of a column file in turn, each into memory of its own, so that no part is held twice; a
    short file is read whole first, as a file of many columns has many parts."""

    def __init__(self, source):
        self.source = source
        self.data = None
        self.offset = 0
        if os.fstat(source.fileno()).st_size <= _WHOLE_COLUMN_FILE:
            self.data = source.read()

    def array(self, kind, count):
        """The next `count` items, fewer at the end of the file."""
        import numpy
        if self.data is not None:
            size = numpy.dtype(kind).itemsize
            count = min(count, (len(self.data) - self.offset) // size)
            part = numpy.frombuffer(self.data, kind, count, self.offset).copy()
            self.offset += count * size
            return part
        if not hasattr(memoryview, 'cast'):  # Python 2
            return numpy.fromfile(self.source, kind, count)
        # numpy's fromfile costs several calls of the system, where this costs one.
        part = numpy.empty(count, kind)
        space = memoryview(part).cast('B')
        filled = 0
        while filled < len(space):
            read = self.source.readinto(space[filled:])
            if not read:
                break
            filled += read
        return part[:filled // part.itemsize]

    def count(self):
        if self.data is not None and len(self.data) - self.offset >= 8:
            import struct
            self.offset += 8
            return struct.unpack_from('=q', self.data, self.offset - 8)[0]
        return int(self.array('=i8', 1)[0])

    def text_bytes(self):
        import numpy
        return self.array(numpy.uint8, self.count())

    def texts(self):
        return _split_texts(self.text_bytes())

    def column(self, rows):
        """The next column's tags, numbers, the bytes of its texts and its spellings."""
        import numpy
        tags = self.array(numpy.uint8, rows)
        integers = self.array('=i8', rows)
        texts = self.text_bytes()
        spelled = self.array('=i8', self.count())
        return tags, integers, texts, spelled, self.texts()


def _split_texts(data):
    """The texts of a text block's bytes, each ended by a zero byte."""
    texts = str(data, 'utf-8', 'replace').split('\0')
    texts.pop()
    return texts


def _object_array(items):
    """A list as an array of objects; numpy before 1.23 makes one only the slower way."""
    import numpy
    try:
        return numpy.fromiter(items, object, len(items))
    except (TypeError, ValueError):
        return numpy.array(items, object)


def _wide_number(text):
    """A number too long for 64 bits as pandas reads it: an int, a float, or None where it is no number."""
    import math
    text = text.strip(' \t\v')
    if text.lstrip('+-').isdigit():
        return int(text)
    number = float(text)
    return number if math.isfinite(number) else None


def _column_cells(column, rows, keep_integers):
    """A column read by _read_column as an array, with the kind that pandas' read_csv gives the column that the
    cells were read from: booleans or numbers when it holds nothing else but missing cells, otherwise the texts as
    they were written."""
    import numpy
    tags, integers, texts, spelled, spellings = column
    texts = _object_array(_split_texts(texts))
    counts = numpy.bincount(tags, minlength=_MISSING_WORD + 1)
    if counts[_TEXT] == rows:
        # Texts are numbered as they first come, so as many as there are rows are those of the rows in turn.
        return texts if len(texts) == rows else texts[integers]
    if counts[_INTEGER] + counts[_NEGATIVE_ZERO] == rows:
        return integers
    floats = integers.view(numpy.float64)
    if counts[_FLOAT] == rows:
        return floats
    is_word = tags == _MISSING_WORD
    if counts[_MISSING_WORD]:
        missing_words = _missing_words()
        known = numpy.array([text in missing_words for text in texts], bool)
        is_missing_word = is_word & known[numpy.where(is_word, integers, 0)]
        tags = numpy.where(is_missing_word, _FLOAT, numpy.where(is_word, _TEXT, tags))
        integers = numpy.where(is_missing_word, numpy.array(numpy.nan).view(numpy.int64), integers)
        floats = integers.view(numpy.float64)
    missing = (tags == _FLOAT) & numpy.isnan(floats)
    is_boolean = tags == _BOOLEAN
    if is_boolean.any() and (is_boolean | missing).all():
        # Booleans, which missing cells leave objects.
        truth = numpy.array([text.lower() == 'true' for text in texts], bool)[integers[is_boolean]]
        if is_boolean.all():
            return truth
        cells = numpy.full(rows, numpy.nan, object)
        cells[is_boolean] = truth
        return cells

    wide_rows = numpy.flatnonzero(tags == _WIDE_NUMBER)
    wide = [_wide_number(texts[integers[row]]) for row in wide_rows]
    is_integer = (tags == _INTEGER) | (tags == _NEGATIVE_ZERO)
    is_number = is_integer | (tags == _FLOAT) | (tags == _WIDE_NUMBER)
    if (is_number | missing).all() and None not in wide:
        is_float = tags == _FLOAT
        if not is_float.any() and all(isinstance(number, int) for number in wide):
            # Whole numbers beyond 64 bits: unsigned where they fit, else texts.
            if all(0 <= number < 1 << 64 for number in wide) and (integers[is_integer] >= 0).all():
                numbers = integers.astype(numpy.uint64)
                numbers[wide_rows] = numpy.array(wide, numpy.uint64)
                return numbers
        elif keep_integers and is_integer.any():
            cells = numpy.empty(rows, object)
            cells[is_integer] = integers[is_integer]
            cells[is_float] = floats[is_float]
            for row, number in zip(wide_rows, wide):
                cells[row] = number
            return cells
        else:
            numbers = numpy.where(tags == _INTEGER, integers, floats)
            numbers[tags == _NEGATIVE_ZERO] = -0.0  # among floats, as pandas reads it
            for row, number in zip(wide_rows, wide):
                numbers[row] = float(number)
            return numbers

    # A column of texts: its numbers as they were written, which Python writes for the most of them.
    cells = numpy.full(rows, numpy.nan, object)
    has_text = (tags == _TEXT) | is_boolean | (tags == _WIDE_NUMBER)
    cells[has_text] = texts[integers[has_text]]
    is_whole = tags == _INTEGER
    cells[is_whole] = [str(number) for number in integers[is_whole].tolist()]
    is_float = (tags == _FLOAT) & ~missing
    cells[is_float] = [repr(number) for number in floats[is_float].tolist()]
    if len(spelled):
        cells[spelled] = numpy.array(spellings, object)
    return cells


def sheet_value(path, kind, workspace=None, replaced=None, tell_replaced=False):
    """The cells of a column file as a 'DataFrame', 'Series', 'list', 'array' or 'matrix'. Once the file has been
    read, and before its texts become objects, the value that it replaces is dropped from the workspace, so that the
    two need not fit in memory together; with tell_replaced, it prints whether there was one."""
    import numpy
    with open(path, 'rb', 0) as source:
        reader = _ColumnFileReader(source)
        rows, count = reader.count(), reader.count()
        names = [name or numpy.nan for name in reader.texts()]
        columns = [reader.column(rows) for _ in range(count)]
    if workspace is not None:
        if tell_replaced:
            print(replaced in workspace)
        workspace.pop(replaced, None)
    for position in range(count):
        columns[position] = _column_cells(columns[position], rows, kind == 'list')

    if kind in ('DataFrame', 'Series'):
        import pandas
        if kind == 'Series':
            return pandas.Series(columns[0], name=names[0]) if columns else pandas.Series(dtype=float)
        # A file of names alone gives read_csv's own empty index, which is no RangeIndex.
        index = pandas.RangeIndex(rows) if rows else pandas.read_csv(io.StringIO('x\n')).index
        frame = pandas.DataFrame(dict(enumerate(columns)), index=index, copy=False)
        frame.columns = names  # they need not be unique
        return frame

    if kind != 'list' and columns and all(column.dtype != object for column in columns):
        table = numpy.column_stack(columns)
    else:
        table = [list(row) for row in zip(*[column.tolist() for column in columns])]
    return table if kind == 'list' else numpy.asarray(table) if kind == 'array' else numpy.asmatrix(table)


def _to_csv(frame, path, **options):
    """CSV whose records end in CR LF: the csv module then quotes a field that holds a lone CR or LF, which it
    otherwise leaves bare and so loses."""
    try:
        frame.to_csv(path, encoding='utf-8', lineterminator='\r\n', **options)
    except TypeError:  # pandas before 1.5
        frame.to_csv(path, encoding='utf-8', line_terminator='\r\n', **options)


def write_frame(frame, path):
    """Writes a DataFrame as CSV, its index first."""
    _to_csv(frame, path)


def write_frame_values(frame, path):
    """Writes a DataFrame as CSV, without its index."""
    _to_csv(frame, path, index=False)


def write_series(series, path):
    """Writes a Series as CSV records of two fields, index and value."""
    _to_csv(_flat_series(series), path, header=False)


def _flat_series(series):
    return series.set_axis(series.index.to_flat_index())


# A frame file (data/frame_file.h) holds about this many cells a block.
_CELLS_A_BLOCK = 1 << 19


def _count(number):
    import struct
    return struct.pack('=q', number)


# A frame of more columns and fewer rows is written by to_csv.
_WIDE_FRAME_COLUMNS = 256
_WIDE_FRAME_ROWS = 16

# to_csv writes this many cells a chunk, and chooses the form of a column of datetimes for each chunk anew.
_CSV_CELLS_A_CHUNK = 100000

_NANOSECONDS_A_DAY = 86400 * 10 ** 9


def _field_kind(values):
    """The kind of an index or column in a frame file: a dtype kind whose cells to_csv writes as the workbench does,
    or None. Datetimes are M, and Z with a time zone."""
    import numpy
    dtype = values.dtype
    if str(dtype).startswith('datetime64[ns'):
        return 'Z' if getattr(dtype, 'tz', None) is not None else 'M' if dtype == numpy.dtype('<M8[ns]') else None
    if not isinstance(dtype, numpy.dtype) or dtype.kind not in 'iubfO':
        return None
    if dtype.kind == 'f' and dtype != numpy.float64:
        return None
    if dtype.kind == 'O':
        from pandas.api.types import infer_dtype
        return 'O' if infer_dtype(values, skipna=True) in ('string', 'empty') else None
    return dtype.kind


def _field_cells(values, kind):
    """The cells of a block of an index or column, as a frame file holds them; None when a text has a zero
    character, which the file cannot hold."""
    import numpy
    if kind == 'O':
        import pandas
        cells = numpy.asarray(values, object)
        missing = pandas.isna(cells)
        if missing.any():
            cells = numpy.where(missing, '', cells)
        text = '\0'.join(cells)
        if text.count('\0') != max(len(cells) - 1, 0):
            return None
        text = text.encode('utf-8')
        return _count(len(text)) + text
    if kind == 'M':
        return _count(_datetime_form(values)) + numpy.ascontiguousarray(values).tobytes()
    if kind == 'Z':
        return numpy.ascontiguousarray(values.T).tobytes()
    wide = {'i': numpy.int64, 'u': numpy.uint64, 'b': numpy.uint8, 'f': numpy.float64}[kind]
    return numpy.ascontiguousarray(numpy.asarray(values), wide).tobytes()


def _datetime_form(nanoseconds):
    """How to_csv writes a chunk of datetimes without a time zone: -1 as dates alone, when each is at midnight, else
    the digits that it gives the fractions of a second, for the finest of them."""
    import numpy
    shown = nanoseconds[nanoseconds != numpy.iinfo(numpy.int64).min]
    if not (shown % _NANOSECONDS_A_DAY).any():
        return -1
    for digits in (9, 6, 3):
        if (shown % 10 ** (12 - digits)).any():
            return digits
    return 0


def _field_values(field, kind):
    """The values of an index or column that a frame file takes its cells from: for datetimes, their nanoseconds, and
    with a time zone the clock's and the offset's in seconds side by side; None when the file cannot hold them."""
    import numpy
    if kind == 'M':
        return field.to_numpy().view(numpy.int64)
    if kind == 'Z':
        instants = field.array.asi8
        clock = field.dt.tz_localize(None).to_numpy().view(numpy.int64)
        offsets = clock - instants
        if (offsets % (60 * 10 ** 9)).any():  # to_csv writes the seconds of such an offset
            return None
        return numpy.stack([clock, offsets // 10 ** 9], axis=1)
    return field.to_numpy()


def write_frame_file(frame, path, index=True, header=True):
    """Writes a DataFrame as a frame file, from which the workbench makes the text that to_csv writes, many times
    faster. Only for a frame whose cells it makes as to_csv does: numbers, booleans and texts, with an index of whole
    numbers or texts. True when written; False for any other frame, and the file then means nothing."""
    try:
        if frame.columns.nlevels != 1 or frame.index.nlevels != 1:
            return False
        # Each column costs some tens of microseconds here, a cell of to_csv a few: a wide frame of few rows is
        # written sooner by to_csv.
        if frame.shape[1] > _WIDE_FRAME_COLUMNS and len(frame) < _WIDE_FRAME_ROWS:
            return False
        columns = [column for _, column in frame.items()]
        kinds = []
        for field in ([frame.index] if index else []) + columns:
            kinds.append(_field_kind(field))
            if kinds[-1] is None or (index and kinds[0] not in 'iuO'):
                return False
        # Each is cut into blocks by position: an index as it is, so that a range stays one.
        fields = ([frame.index] if index else []) + [
            _field_values(column, kind) for column, kind in zip(columns, kinds[1 if index else 0:])]
        if any(field is None for field in fields):
            return False
        head = io.StringIO()
        _to_csv(frame.iloc[:0], head, index=index, header=header)
        head = head.getvalue().encode('utf-8')
        with open(path, 'wb') as written:
            written.write(_count(len(head)) + head + _count(len(kinds)) + ''.join(kinds).encode('ascii'))
            rows = len(frame)
            step = max(1, _CELLS_A_BLOCK // max(1, len(fields)))
            if 'M' in kinds:  # a block is a chunk of to_csv
                step = max(1, _CSV_CELLS_A_CHUNK // max(1, len(columns)))
            for start in range(0, rows, step):
                cells = [_field_cells(field[start:start + step], kind) for field, kind in zip(fields, kinds)]
                if None in cells:
                    return False
                written.write(_count(8 + sum(len(part) for part in cells)) + _count(min(step, rows - start)))
                for part in cells:
                    written.write(part)
            written.write(_count(8) + _count(0))
        return True
    except Exception:  # to_csv then writes the frame, or fails as it does
        return False


def write_series_file(series, path):
    """write_frame_file for a Series as write_series writes it."""
    return write_frame_file(_flat_series(series).to_frame(), path, header=False)


def write_table(value, path):
    """Writes a list, array, matrix, Series or DataFrame as CSV; the last two with their column names first."""
    if hasattr(value, 'to_frame'):
        value = value.to_frame()
    if hasattr(value, 'columns'):
        rows = [list(value.columns)] + value.astype(object).values.tolist()
    else:
        rows = _innermost_lists(value.tolist() if hasattr(value, 'tolist') else value)
    with io.open(path, 'w', encoding='utf-8', errors='replace', newline='') as table:
        for row in rows:
            table.write(u','.join(u'"%s"' % (u'%s' % (cell,)).replace('"', '""') for cell in row) + u'\n')


def _innermost_lists(value):
    if not isinstance(value, (list, tuple)):
        return [[value]]
    if not value or not all(isinstance(item, (list, tuple)) for item in value):
        return [value]
    return [row for item in value for row in _innermost_lists(item)]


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
    # Any other backend would start a GUI toolkit on the interpreter's thread. The workbench sets it before the embedded
    # interpreter starts: an environment changed on this thread could move under the program's own reads of it.
    if os.environ.get('MPLBACKEND') != 'Agg':
        os.environ['MPLBACKEND'] = 'Agg'


_settle_in()
