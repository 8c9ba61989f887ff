# Furniture's stained wood.
shader
sort 0
colour0 0.55 0.36 0.2 1
pass
texture none
