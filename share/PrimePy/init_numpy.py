import pytavrik as tr_support
np = tr_support.lazy_module('numpy')
numpy = np
tr_support.preload('numpy')
