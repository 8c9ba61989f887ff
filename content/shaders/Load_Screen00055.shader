# Frame 5 of the loading screen's spinner, blended over the picture.
shader
sort 0
pass
texture load_screen_spinner05
passflags 0x48
