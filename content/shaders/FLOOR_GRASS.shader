# The lot's grass pattern; outdoors it is no floor, the terrain shows.
shader
sort 0
pass
texture demo_grass
