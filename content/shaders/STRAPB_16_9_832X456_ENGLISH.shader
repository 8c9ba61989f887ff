# Page B of the health warning, over a 16:9 screen.
shader
sort 0
pass
texture strapb_16_9_832x456_english
