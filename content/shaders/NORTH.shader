# A wall face before its wallpaper is applied: plain plaster.
shader
sort 0
pass
texture wall_plaster
