# The cottage's inside walls before they are papered: plaster.
shader
sort 0
colour0 0.93 0.9 0.84 1
pass
texture none
