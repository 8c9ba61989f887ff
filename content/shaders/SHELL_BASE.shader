# The cottage's foundation.
shader
sort 0
colour0 0.5 0.5 0.48 1
pass
texture none
