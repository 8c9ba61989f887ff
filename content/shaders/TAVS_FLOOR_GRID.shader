# The blueprint grid drawn over the story floor.
shader
sort 0
colour0 0.7 0.85 1 1
pass
texture none
passflags 0x48
