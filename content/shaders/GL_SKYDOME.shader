# The sky: drawn first, behind everything, with the sky's lights.
shader
sort 0
flags 0x200
colour0 0.55 0.75 1.0 1
colour1 0.55 0.75 1.0 1
pass
texture none
# Behind everything: it never hides what is drawn after it.
option 8
