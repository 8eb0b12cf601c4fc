// Draws nothing until the scene lands; its own unit replaces this file.
#include "scenes/greetings.h"

void drawGreetings(float, DemoContext&, int) {}
