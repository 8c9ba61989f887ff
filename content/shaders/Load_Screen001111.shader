# Frame 11 of the loading screen's spinner, blended over the picture.
shader
sort 0
pass
texture load_screen_spinner11
passflags 0x48
