# The digit 4 of a number shown over an object.
shader
sort 0
pass
texture seven_segment_4
passflags 0x48
alphatest 0.25
