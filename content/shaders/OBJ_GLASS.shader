# The shower's glass sides.
shader
sort 0
colour0 0.75 0.88 0.92 1
pass
texture none
