# The prebaked skin of a person the player does not play. Its overlay pass
# is left out: the disc holds no prebaked skins, and a person whose prebaked
# skin is missing has its clothes composited into its base.
shader
sort 0
pass
texture none
