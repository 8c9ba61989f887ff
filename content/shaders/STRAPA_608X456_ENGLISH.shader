# Page A of the health warning, over a 4:3 screen.
shader
sort 0
pass
texture strapa_608x456_english
