# The thought balloon behind an icon.
shader
sort -1
pass
texture balloon_thought
passflags 0x48
alphatest 0.25
