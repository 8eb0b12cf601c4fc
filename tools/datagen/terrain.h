// The landscape's data: the heightmap (256 rows x 32 samples, sample s is height
// -s/10) and its texture, both drawn from one canyon profile so the texture's
// floor and walls sit on the heightmap's floor and walls.
//
// The canyon runs along the rows with its floor around column 16 (x = 0, under
// the camera at height -7), floor samples near 190 (height -19), rims near 30,
// and the outer columns highest. Rows repeat every 255 (row 255 equals row 0), so
// the strip wraps without a seam; the texture repeats every 256 rows.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datagen/canvas.h"

constexpr int kHeightRows = 256;
constexpr int kHeightColumns = 32;

// Canyon centre, in columns, at a (fractional) heightmap row; periodic over 255 rows.
float canyonCentre(float row);
// The 8192 samples, row after row.
std::vector<uint8_t> makeHeightmap();
// The terrain picture: 256 x 256, 8 pixel columns per heightmap column, one
// pixel row per terrain row.
Canvas makeTerrainTexture();
