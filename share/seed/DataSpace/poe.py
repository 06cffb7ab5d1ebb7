# A Pad runs Python as you type: Enter at the end of a statement runs it,
# and the Trace shows what it prints. The toolbar runs the selection or the whole Pad.

import numpy as np
import pandas as pd

months = pd.DataFrame({'month': ['Jan', 'Feb', 'Mar', 'Apr'],
                       'sales': [120, 135, 160, 155]})

def growth(values):
    """The change from each value to the next, in percent."""
    return np.round(100 * np.diff(values) / values[:-1], 1)

print(months)
print('growth:', growth(months.sales.values))
