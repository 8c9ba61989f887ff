# The floor tool's preview of floor tiles being sold.
shader
sort 0
colour0 1 0.3 0.3 1
pass
texture none
passflags 0x48
