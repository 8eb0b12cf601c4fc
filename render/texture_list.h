// The fifteen pictures start-up loads into the process-wide context, by name.
#pragma once

// Loads them in their fixed order, into slots 0..14.
void loadTextureList();
