# Wallpaper: plain rose.
shader
sort 0
pass
texture wall_rose
