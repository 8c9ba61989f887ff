# The speech balloon behind an icon.
shader
sort -1
pass
texture balloon_speech
passflags 0x48
alphatest 0.25
