# Book spines on the shelves.
shader
sort 0
colour0 0.62 0.18 0.16 1
pass
texture none
