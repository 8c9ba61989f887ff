# The fence tool's picket fence under construction.
shader
sort 0
colour0 1 1 1 1
pass
texture none
passflags 0x48
