# The lots' flat ground, drawn over the terrain with their pools' masks.
shader
sort 0
flags 0x40000000
colour0 0.8 0.9 0.7 1
pass
texture demo_grass
