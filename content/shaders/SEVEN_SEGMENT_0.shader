# The digit 0 of a number shown over an object.
shader
sort 0
pass
texture seven_segment_0
passflags 0x48
alphatest 0.25
