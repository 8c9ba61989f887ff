# The digit 6 of a number shown over an object.
shader
sort 0
pass
texture seven_segment_6
passflags 0x48
alphatest 0.25
