# Frame 16 of the loading screen's spinner, blended over the picture.
shader
sort 0
pass
texture load_screen_spinner16
passflags 0x48
