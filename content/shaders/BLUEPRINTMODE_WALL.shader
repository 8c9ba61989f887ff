# Blueprint mode's walls, seen from above.
shader
sort 0
colour0 0.35 0.55 0.9 1
pass
texture none
passflags 0x48
