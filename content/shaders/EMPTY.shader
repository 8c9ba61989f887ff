# The floor of a room whose tiles carry a grass pattern: plain plaster.
shader
sort 0
pass
texture wall_plaster
