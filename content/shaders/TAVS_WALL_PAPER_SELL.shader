# The wallpaper tool's preview of wallpaper being sold.
shader
sort 0
# Lit: the previews light it with white ambient light only, which
# shows the ambient colour.
word 8
colour0 1 0.3 0.3 1
colour1 1 0.3 0.3 1
pass
texture none
passflags 0x48
