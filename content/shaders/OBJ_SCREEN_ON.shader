# A television's screen while the set is on.
shader
sort 0
colour0 0.55 0.75 0.95 1
pass
texture none
