# The beach: pale sand, untextured.
shader
sort 0
colour0 0.92 0.82 0.58 1
pass
texture none
