# The sweep of a door's leaf in blueprint mode.
shader
sort 0
colour0 0.9 0.9 0.4 1
pass
texture none
passflags 0x48
