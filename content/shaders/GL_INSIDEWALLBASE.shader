# The skirting strip at the foot of the cottage's inside walls.
shader
sort 0
colour0 0.7 0.6 0.5 1
pass
texture none
