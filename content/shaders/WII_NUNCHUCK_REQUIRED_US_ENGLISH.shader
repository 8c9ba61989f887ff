# The attachment screen's picture, over a 4:3 screen.
shader
sort 0
pass
texture wii_nunchuck_required_us_english
