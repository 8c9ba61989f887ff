# The face's skin where a hair model shows it (a bald head): the person model
# puts the head's skin quadrant on a copy of it.
shader
sort 0
pass
texture none
