# A wall that can be built here.
shader
sort 0
colour0 0.2 1 0.2 1
pass
texture none
passflags 0x48
