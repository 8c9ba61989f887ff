# A wall that cannot be built here.
shader
sort 0
colour0 1 0.2 0.2 1
pass
texture none
passflags 0x48
