# A door leaf's paler wood.
shader
sort 0
colour0 0.82 0.72 0.55 1
pass
texture none
