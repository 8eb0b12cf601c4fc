// Heap allocations per frame over a run of the whole piece (anaglyph, 60 fps unless
// given: bench_frame_allocations [fps] [mono]). Counts every C++ allocation (operator
// new: the demo's own code) and, apart, every malloc/calloc/realloc of the process
// (the GL library's included). A frame must allocate nothing after the first frame
// of each scene.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>
#include <vector>

#include "app/run_state.h"
#include "bench/support/demo_harness.h"

extern "C" void* __libc_malloc(size_t);
extern "C" void* __libc_calloc(size_t, size_t);
extern "C" void* __libc_realloc(void*, size_t);
extern "C" void __libc_free(void*);

namespace {
bool counting = false;
long long newCalls = 0;
long long mallocCalls = 0;
}  // namespace

// ---- counting allocators --------------------------------------------------------------

extern "C" void* malloc(size_t size) {
  if (counting) ++mallocCalls;
  return __libc_malloc(size);
}
extern "C" void* calloc(size_t count, size_t size) {
  if (counting) ++mallocCalls;
  return __libc_calloc(count, size);
}
extern "C" void* realloc(void* block, size_t size) {
  if (counting) ++mallocCalls;
  return __libc_realloc(block, size);
}
extern "C" void free(void* block) { __libc_free(block); }

void* operator new(size_t size) {
  if (counting) ++newCalls;
  void* block = __libc_malloc(size == 0 ? 1 : size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}
void* operator new[](size_t size) { return operator new(size); }
void* operator new(size_t size, const std::nothrow_t&) noexcept {
  if (counting) ++newCalls;
  return __libc_malloc(size == 0 ? 1 : size);
}
void* operator new[](size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void operator delete(void* block) noexcept { __libc_free(block); }
void operator delete[](void* block) noexcept { __libc_free(block); }
void operator delete(void* block, size_t) noexcept { __libc_free(block); }
void operator delete[](void* block, size_t) noexcept { __libc_free(block); }

int main(int argc, char** argv) {
  double fps = argc > 1 ? std::atof(argv[1]) : 60.0;
  bool anaglyph = !(argc > 2 && std::strcmp(argv[2], "mono") == 0);
  bench::openDemo(anaglyph);
  const auto& scenes = bench::sceneStretches();
  struct Tally {
    long long frames = 0;
    long long firstNew = 0, firstMalloc = 0;
    long long laterNew = 0, laterMalloc = 0;
    long long framesWithNew = 0;
  };
  std::vector<Tally> tallies(scenes.size());
  size_t scene = 0;
  bool firstOfScene = true;
  for (long long k = 0; keepRunning != 0; ++k) {
    double t = k / fps;
    while (scene + 1 < scenes.size() && t >= scenes[scene + 1].from) {
      ++scene;
      firstOfScene = true;
    }
    newCalls = mallocCalls = 0;
    counting = true;
    bench::demoFrame(t);
    counting = false;
    Tally& tally = tallies[scene];
    ++tally.frames;
    if (firstOfScene) {
      tally.firstNew += newCalls;
      tally.firstMalloc += mallocCalls;
      firstOfScene = false;
    } else {
      tally.laterNew += newCalls;
      tally.laterMalloc += mallocCalls;
      if (newCalls > 0) ++tally.framesWithNew;
    }
  }
  FILE* out = bench::out();
  std::fprintf(out, "heap allocations per frame over the whole piece (%s, %.3f fps)\n",
               anaglyph ? "anaglyph" : "mono", fps);
  std::fprintf(out, "%-18s %7s %10s %13s %12s %15s\n", "scene", "frames", "new 1st", "new later/fr",
               "malloc 1st", "malloc later/fr");
  bool clean = true;
  for (size_t s = 0; s < scenes.size(); ++s) {
    const Tally& t = tallies[s];
    double later = t.frames > 1 ? static_cast<double>(t.frames - 1) : 1.0;
    std::fprintf(out, "%-18s %7lld %10lld %13.2f %12lld %15.2f\n", scenes[s].name, t.frames,
                 t.firstNew, t.laterNew / later, t.firstMalloc, t.laterMalloc / later);
    if (t.laterNew > 0) clean = false;
  }
  std::fprintf(out, "%s\n", clean ? "no C++ allocation in any frame after the first of its scene"
                                  : "FRAMES ALLOCATE after the first of their scene");
  return clean ? 0 : 1;
}
