# The skill meter's shell.
shader
sort 0
colour0 1 1 1 1
pass
texture none
