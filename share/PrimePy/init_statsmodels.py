import pytavrik as tr_support
sm = tr_support.lazy_module('statsmodels.api')
