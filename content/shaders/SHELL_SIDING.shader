# The cottage's painted outer walls.
shader
sort 0
colour0 0.9 0.86 0.76 1
pass
texture none
