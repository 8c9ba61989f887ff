# A lamp's cloth shade.
shader
sort 0
colour0 1.0 0.9 0.7 1
pass
texture none
