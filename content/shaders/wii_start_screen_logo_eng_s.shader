# The English title logo, blended over the start picture.
shader
sort 0
pass
texture wii_start_screen_logo
passflags 0x48
