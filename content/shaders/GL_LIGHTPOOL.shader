# Lamplight on the ground at night, drawn whole: it takes no shadow.
shader
sort 0
colour0 1.0 0.82 0.5 1
pass
texture none
