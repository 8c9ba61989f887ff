# Blueprint mode's windows.
shader
sort 0
colour0 0.5 0.9 1 1
pass
texture none
passflags 0x48
