import pytavrik as tr_support
plt = tr_support.lazy_module('matplotlib.pyplot')
tr_draw = tr_support.draw
tr_support.preload('matplotlib.pyplot')
