# The game's plain white shader: lines and flat quads take their colour
# from their vertices alone (the notices' black backing, the loading
# screen's state before its pictures).
shader
sort 0
colour0 1 1 1 1
pass
texture none
