# The build tools' cursor models, coloured by the tool's light.
shader
sort 0
colour0 1 1 1 1
pass
texture none
