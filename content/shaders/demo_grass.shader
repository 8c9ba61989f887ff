# The lawn: one pass of the grass tile, opaque.
shader
sort 0
flags 0x2000
pass
texture demo_grass
passflags 8
alpha 127
