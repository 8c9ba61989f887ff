# The wall tool's wall under construction.
shader
sort 0
colour0 0.9 0.9 0.85 1
pass
texture none
passflags 0x48
