# The sea, drawn without fog.
shader
sort 0
colour0 0.12 0.38 0.62 1
pass
texture none
