# A blended sign over a slowly scrolling grass pass.
shader
sort 1
flags 0x2000
pass
texture demo_grass
alpha 127
scroll 0.05 0
pass
texture demo_sign
passflags 0x48
alphatest 0.25
alpha 100
