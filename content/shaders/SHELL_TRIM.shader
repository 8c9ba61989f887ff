# The picture rail inside the cottage: white paint.
shader
sort 0
colour0 0.98 0.98 0.95 1
pass
texture none
