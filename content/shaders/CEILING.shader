# The rooms' ceilings in the cut-away view, and the sides of stair openings.
shader
sort 0
pass
texture wall_plaster
