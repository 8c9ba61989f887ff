# Wallpaper: green and cream stripes.
shader
sort 0
pass
texture wall_stripes
