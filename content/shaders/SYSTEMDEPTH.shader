# The tools' depth-only pass under their previews.
shader
sort 0
colour0 1 1 1 1
pass
texture none
