# Runs last when a Python 2 is primed, after init_NAME.py for each installed distribution NAME.
from StringIO import StringIO
