# Enter at the end of a statement runs it.
# The toolbar runs the selection.

import numpy as np
import pandas as pd

months = pd.DataFrame({
    'month': ['Jan', 'Feb', 'Mar'],
    'sales': [120, 135, 160]})

def growth(values):
    """Each change, in percent."""
    steps = np.diff(values) / values[:-1]
    return np.round(100 * steps, 1)

print(months)
print(growth(months.sales.values))
