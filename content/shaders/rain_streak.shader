# A rain streak: pale, lit by the sky's lights as the clouds are (the sun
# does not light falling water from one side), blended over what is behind.
shader
sort 1
flags 0x200
colour0 0.85 0.88 0.95 0.5
colour1 0.85 0.88 0.95 0.5
pass
texture none
passflags 0x48
alpha 100
