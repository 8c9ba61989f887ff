# A wall that can be built here.
shader
sort 0
# Lit: the previews light it with white ambient light only, which
# shows the ambient colour.
word 8
colour0 0.2 1 0.2 1
colour1 0.2 1 0.2 1
pass
texture none
passflags 0x48
