import pytavrik as tr_support
pd = tr_support.lazy_module('pandas')
tr_n_xls = tr_support.sheet_names
tr_rn_xls = tr_support.read_sheet
tr_support.preload('pandas')
