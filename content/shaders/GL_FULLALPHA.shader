# The shore's rim, drawn whole: it takes no shadow.
shader
sort 0
colour0 0.85 0.76 0.52 1
pass
texture none
