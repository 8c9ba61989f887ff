# The people's skin: each body part puts its composited skin quadrant on a
# copy of it.
shader
sort 0
pass
texture none
