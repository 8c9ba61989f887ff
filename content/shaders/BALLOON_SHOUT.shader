# The shout balloon behind an icon.
shader
sort -1
pass
texture balloon_shout
passflags 0x48
alphatest 0.25
