# What a sprite without a picture of its own shows.
shader
sort 0
pass
texture shd_none
passflags 0x48
alphatest 0.25
