// The fifteen pictures of the piece and the names the scenes look them up by, in
// the order start-up loads them into the process-wide context (slots 0..14).
#pragma once

#include <span>

namespace render {

struct ListedTexture {
  const char* file;
  const char* name;
};

std::span<const ListedTexture> textureList();

}  // namespace render
