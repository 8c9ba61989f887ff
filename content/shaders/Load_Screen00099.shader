# Frame 9 of the loading screen's spinner, blended over the picture.
shader
sort 0
pass
texture load_screen_spinner09
passflags 0x48
