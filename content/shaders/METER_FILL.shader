# The skill meter's fill, coloured by its lights.
shader
sort 0
colour0 1 1 1 1
pass
texture none
