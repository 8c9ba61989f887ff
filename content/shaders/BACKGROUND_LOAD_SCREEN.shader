# The loading screen's picture, over the whole screen.
shader
sort 0
pass
texture load_screen_background
