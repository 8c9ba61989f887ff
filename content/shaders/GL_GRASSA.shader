# The island's grass.
shader
sort 0
pass
texture demo_grass
