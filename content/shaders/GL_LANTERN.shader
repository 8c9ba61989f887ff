# An outdoor lamp's glass, lit by the lamp within it: its colour times the
# lamp's warm light and the renderer's diffuse gain comes to full red with
# the green and blue below it, so the glass glows warm rather than white.
shader
sort 0
colour0 0.72 0.75 0.72 1
pass
texture none
