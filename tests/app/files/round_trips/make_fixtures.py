"""Writes the files of other programs that the round-trip tests load: run it here with Python 3 and pandas.
The tests need only the files it writes, which are kept beside it."""
import xml.etree.ElementTree as ET

import pandas as pd

# An element file as ElementTree writes it: attributes in another order, two blanks of indent, a declaration, no
# line end after the last tag, and characters that need escaping.
root = ET.Element('vqzt', {'id': '', 'rl': '0'})
rule = ET.SubElement(root, 'vqzt', {'id': 'Prices ü', 'rl': '10 0 0 2'})
ET.SubElement(rule, 'vqzt', {'id': 'a<b & "c"', 'rl': '1 00'})
ET.SubElement(rule, 'vqzt', {'cp': 'x = "1"\nprint(x)', 'id': 'go', 'rl': '1d'})
other = ET.SubElement(root, 'vqzt', {'id': 'Other', 'rl': '10 0 0 2'})
ET.SubElement(other, 'vqzt', {'id': 'tab\there', 'rl': '1 00'})
ET.indent(root, space='  ')
ET.ElementTree(root).write('elements.xml', encoding='utf-8', xml_declaration=True)

frame = pd.DataFrame({
    'name': ['plain', 'with, comma', 'say "hi"', 'two\nlines', 'café'],
    'price': [1.5, 2.0, -3.25, 1e-07, 12345678.9],
    'count': [1, 2, 3, 4, 5],
})
frame.to_csv('quoted.csv', index=False)
frame.to_csv('crlf.csv', index=False, lineterminator='\r\n')
frame.to_csv('bom.csv', index=False, encoding='utf-8-sig')
with open('no_final_line_end.csv', 'w', newline='') as file:
    file.write(frame.to_csv(index=False).rstrip('\n'))

# The same element file as a Windows program writes it: a byte order mark, CR LF, attributes in single quotes and
# characters given by their numbers.
with open('elements.xml', encoding='utf-8') as file:
    text = file.read()
windows = text.replace('"', "'").replace('&quot;', '&#34;').replace('\n', '\r\n')
with open('windows.xml', 'w', encoding='utf-8-sig', newline='') as file:
    file.write(windows)

# Missing values, booleans, dates and a column without a name, as pandas writes them.
gaps = pd.DataFrame({
    'when': pd.to_datetime(['2024-01-02', None, '2024-03-04 05:06:07']),
    'ok': [True, False, None],
    'note': ['', None, 'x'],
    '': [1.0, None, 3.0],
})
gaps.to_csv('gaps.csv', index=False)

# A page as an editor writes it: a doctype, elements left open as HTML allows, attributes without quotes, entities.
with open('page.html', 'w', encoding='utf-8', newline='') as file:
    file.write('<!DOCTYPE html>\r\n<html lang=en>\r\n<head><meta charset="utf-8"><title>Prices &amp; more</title>'
               '</head>\r\n<body>\r\n<p class=note>First<br>second &lt;line&gt;\r\n<ul><li>one<li>two</ul>\r\n'
               '<img src="a.png" alt="">\r\n</body>\r\n</html>\r\n')

# Numbers at the edges of what a double holds, and integers beyond 2**53.
numbers = pd.DataFrame({
    'sum': [0.1 + 0.2, 1e300, -0.0, 5e-324],
    'big': [123456789012345678, -9007199254740993, 0, 1],
})
numbers.to_csv('numbers.csv', index=False)

# A spreadsheet's export in the Windows code page.
frame.to_csv('cp1252.csv', index=False, encoding='cp1252')
