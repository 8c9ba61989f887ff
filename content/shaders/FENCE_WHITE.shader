# The picket fence's white paint.
shader
sort 0
colour0 1 1 1 1
pass
texture none
