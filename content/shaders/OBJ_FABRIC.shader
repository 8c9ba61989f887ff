# Upholstery and the blanket: a woven blue.
shader
sort 0
colour0 0.3 0.42 0.7 1
pass
texture none
