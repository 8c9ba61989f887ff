# The demo house's wooden floor.
shader
sort 0
pass
texture wall_stripes
