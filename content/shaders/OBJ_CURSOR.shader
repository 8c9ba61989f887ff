# The ring under the object the player points at.
shader
sort 0
colour0 0.4 1.0 1.0 1
pass
texture none
