# A blended sign over a slowly scrolling grass pass.
shader
sort 1
pass
texture demo_grass
scroll 0.05 0
pass
texture demo_sign
passflags 0x48
alphatest 0.25
alpha 100
