# Runs last when a Python 3 is primed, after init_NAME.py for each installed distribution NAME.
from io import StringIO
