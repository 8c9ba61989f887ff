# The wallpaper tool's red cone over a wall it cannot paper.
shader
sort 0
colour0 1 0.2 0.2 1
pass
texture none
passflags 0x48
