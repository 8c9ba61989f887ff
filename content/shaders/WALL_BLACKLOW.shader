# A wall's black fill: drawn with no light, so black whatever its colour.
shader
sort 0
colour0 0 0 0 1
pass
texture none
