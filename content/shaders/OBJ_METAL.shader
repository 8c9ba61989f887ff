# Brushed metal: handles, pipes, the lamp's pole.
shader
sort 0
colour0 0.62 0.64 0.67 1
pass
texture none
