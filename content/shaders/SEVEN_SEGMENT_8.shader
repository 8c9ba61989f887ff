# The digit 8 of a number shown over an object.
shader
sort 0
pass
texture seven_segment_8
passflags 0x48
alphatest 0.25
