# The digit 7 of a number shown over an object.
shader
sort 0
pass
texture seven_segment_7
passflags 0x48
alphatest 0.25
