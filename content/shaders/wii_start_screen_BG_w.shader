# The start screen's sky and sea, over a 16:9 screen.
shader
sort 0
pass
texture wii_start_screen_bg_w
