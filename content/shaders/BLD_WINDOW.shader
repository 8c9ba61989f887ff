# The windows of the town's buildings seen from outside: dark glass.
shader
sort 0
colour0 0.22 0.3 0.4 1
pass
texture none
