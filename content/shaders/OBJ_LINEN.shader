# Bed linen and pillows.
shader
sort 0
colour0 0.95 0.95 0.9 1
pass
texture none
