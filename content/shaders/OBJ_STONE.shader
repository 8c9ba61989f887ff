# A counter's stone top.
shader
sort 0
colour0 0.8 0.78 0.74 1
pass
texture none
