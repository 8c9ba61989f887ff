# The painting's landscape.
shader
sort 0
colour0 0.35 0.6 0.45 1
pass
texture none
