// The program's renderer, in a file of its own so that a program that never
// names it does not make one (and does not publish it as the current
// renderer).
#include "render/console/exec/ENgcRenderer.h"

ENgcRenderer _ngcRenderer;
