// Looking the ES 2 entry points up by their GL names.
#include "es2/calls.h"

#include <string>

namespace es2 {

Calls gl;

const char* loadCalls(void* (*loader)(const char* name)) {
  Calls loaded;
#define ZENTRIVO_ES2_LOAD(result, name, parameters)                              \
  loaded.name = reinterpret_cast<result(*) parameters>(loader("gl" #name));     \
  if (loaded.name == nullptr) return "gl" #name;
  ZENTRIVO_ES2_CALLS(ZENTRIVO_ES2_LOAD)
#undef ZENTRIVO_ES2_LOAD
  gl = loaded;
  return nullptr;
}

}  // namespace es2
