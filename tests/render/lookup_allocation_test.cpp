// Name lookups run a few times in every frame: they must not allocate. Counts the
// program's operator new calls (this replacement serves the whole test program).
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>

#include "render/demo_context.h"

namespace {
long long newCalls = 0;
}  // namespace

// Every plain form is replaced together, so each block is freed by the allocator
// that made it (the aligned forms stay the library's, in pairs of their own).
void* operator new(std::size_t size) {
  ++newCalls;
  if (void* block = std::malloc(size == 0 ? 1 : size)) return block;
  throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  ++newCalls;
  return std::malloc(size == 0 ? 1 : size);
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
void operator delete(void* block) noexcept { std::free(block); }
void operator delete[](void* block) noexcept { std::free(block); }
void operator delete(void* block, std::size_t) noexcept { std::free(block); }
void operator delete[](void* block, std::size_t) noexcept { std::free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { std::free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { std::free(block); }

TEST(TextureLookup, FindsNamesWithoutAllocating) {
  render::DemoContext context;
  context.names["a texture name longer than any small-string buffer"] = 3;
  const long long before = newCalls;
  EXPECT_EQ(context.slotIndex("a texture name longer than any small-string buffer"), 3);
  EXPECT_EQ(context.slotIndex("rtt1"), 91);
  EXPECT_EQ(context.slotIndex("an unknown name, also longer than a small-string buffer"), -1);
  EXPECT_EQ(context.textureId("particle"), 0u);
  EXPECT_EQ(newCalls, before);
}
