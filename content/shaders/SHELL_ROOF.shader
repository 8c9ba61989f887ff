# The cottage's roof tiles.
shader
sort 0
colour0 0.55 0.25 0.2 1
pass
texture none
