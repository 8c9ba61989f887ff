# Page A of the health warning, over a 16:9 screen.
shader
sort 0
pass
texture strapa_16_9_832x456_english
