// Draws nothing until the scene lands; its own unit replaces this file.
#include "scenes/intro.h"

void drawIntro(DemoContext&, int, float) {}
