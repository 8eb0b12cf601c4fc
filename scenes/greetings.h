// The camera flies through the cube field; each cube carries a greeting logo.
#pragma once

class DemoContext;

void drawGreetings(float localTime, DemoContext& context, int eye);
