# The lawn through the day: the sign shader by day, the grass by night.
multishader timeofday
blendtime 2
state 0 demo_grass
state 28 demo_sign
state 80 demo_grass
