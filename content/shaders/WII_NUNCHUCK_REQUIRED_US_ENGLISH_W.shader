# The attachment screen's picture, over a 16:9 screen.
shader
sort 0
pass
texture wii_nunchuck_required_us_english_w
