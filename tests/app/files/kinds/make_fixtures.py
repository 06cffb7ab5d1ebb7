"""Writes the CSV file of every kind of column that pandas tells apart, and the frame that pandas.read_csv reads
from it, one column a line: run it here with Python 3 and pandas. The tests need only the files it writes."""
import csv

import pandas as pd

# Texts as a file holds them; pandas decides by column what they are.
columns = {
    'whole': ['1', '-2', '+3', '007', ' 12', '-0', '12 ', '0', '5', '\t6', '9223372036854775807',
              '-9223372036854775808'],
    'whole_missing': ['1', '', 'NA', '4', 'N/A', 'NULL', '#N/A', 'nan', '-nan', '10', 'null', '<NA>'],
    'decimal': ['1.5', '1e5', 'inf', '-Infinity', '.5', '2.50', '1.', '-0', '1e-400', '0.1', '3', '+INF'],
    'mixed': ['007', '1e5', 'inf', '-', '1,5', '+3', ' 12', '0x1A', 'NA', '', '2.50', '-0'],
    'written': ['12', '2.5', '100.0', '0.0001', '0.00001', '123456789012345.0', '-0.5', '1234567890123456.7',
                '9', 'abc', '1e+16', '0.1'],
    'truth': ['True', 'false', 'TRUE', 'False', 'tRUE', 'true', 'FALSE', 'True', 'True', 'False', 'False', 'True'],
    'truth_missing': ['True', 'N/A', 'False', '', 'true', 'False', 'NA', 'True', 'True', 'False', 'False', 'True'],
    'truth_among': ['1', '2', '3', 'True', '5', '6', '7', '8', '9', '10', 'False', '12'],
    'text': ['x', 'NULL', '', '#N/A', 'nan', 'y', 'a b', '<NA>', 'n/a', '', 'z', "O'Neil"],
    'unsigned': ['12345678901234567890', '1', '2', '3', '4', '5', '6', '7', '8', '9', '10', '11'],
    'too_long': ['123456789012345678901', '5', '-1', '3', '4', '5', '6', '7', '8', '9', '10', '11'],
    'beyond': ['1e400', '1.5', '2', '3', '4', '5', '6', '7', '8', '9', '10', '11'],
    'blank': [''] * 12,
}
pd.DataFrame(columns).to_csv('kinds.csv', index=False)
# The same with every field in quotes, as to_csv writes them with QUOTE_ALL: quotes change no column's kind.
pd.DataFrame(columns).to_csv('quoted.csv', index=False, quoting=csv.QUOTE_ALL)


def described(frame):
    """A column a line: its name, its dtype and the type and repr of each cell, separated by tabs."""
    return ''.join('\t'.join([name, str(frame[name].dtype)] +
                             ['%s %r' % (type(value).__name__, value) for value in frame[name]]) + '\n'
                   for name in frame.columns)


for name in ('kinds', 'quoted'):
    with open(name + '.frame.txt', 'w', encoding='utf-8') as file:
        file.write(described(pd.read_csv(name + '.csv')))
