# A piece of the picture-in-picture frame.
shader
sort 0
pass
texture pip_frame
