# Clipped boxwood.
shader
sort 0
colour0 0.2 0.45 0.2 1
pass
texture none
