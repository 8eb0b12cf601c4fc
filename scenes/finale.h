// The closing swarm of linked points.
#pragma once

class DemoContext;

void drawFinale(DemoContext& context, int eye);
