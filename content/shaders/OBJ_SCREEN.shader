# A television's screen while the set is off.
shader
sort 0
colour0 0.08 0.09 0.1 1
pass
texture none
