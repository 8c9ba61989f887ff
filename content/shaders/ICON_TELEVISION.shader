# The television's picture in the catalogue and over its interactions.
shader
sort 0
pass
texture icon_television
passflags 0x48
alphatest 0.25
