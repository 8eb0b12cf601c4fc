// Draws nothing until the scene lands; its own unit replaces this file.
#include "scenes/finale.h"

void drawFinale(DemoContext&, int) {}
