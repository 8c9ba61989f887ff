# White enamel and porcelain.
shader
sort 0
colour0 0.94 0.95 0.96 1
pass
texture none
