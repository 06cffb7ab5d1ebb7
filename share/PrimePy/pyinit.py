# Runs for every Python version, before pyinit2.py or pyinit3.py.
import pytavrik as tr_support
sqlite3 = tr_support.lazy_module('sqlite3')

# The scale of figures.
tr_gain = 1.0

# The filters of the file dialogs.
tr_ext_xml = 'XML Files (*.xml)\0*.xml\0All Files (*.*)\0*.*\0'
tr_ext_vqzt = 'Dataset Files (*.vqzt)\0*.vqzt\0All Files (*.*)\0*.*\0'
tr_ext_html = 'HTML Files (*.html, *.htm)\0*.html;*.htm\0All Files (*.*)\0*.*\0'
tr_ext_sql = 'SQL Files (*.sql)\0*.sql\0All Files (*.*)\0*.*\0'
tr_ext_sio = 'SIO Packages (*.sio)\0*.sio\0All Files (*.*)\0*.*\0'
