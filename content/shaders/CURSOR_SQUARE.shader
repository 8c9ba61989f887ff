# The pointer's ground square, coloured by its light and blended by its
# fade.
shader
sort 0
colour0 1 1 1 1
pass
texture none
passflags 0x48
