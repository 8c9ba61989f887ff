# The start screen's sky and sea, over a 4:3 screen.
shader
sort 0
pass
texture wii_start_screen_bg
