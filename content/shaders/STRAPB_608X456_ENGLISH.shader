# Page B of the health warning, over a 4:3 screen.
shader
sort 0
pass
texture strapb_608x456_english
