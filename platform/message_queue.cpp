// The backends' own message queue.
#include "platform/message_queue.h"

#include <algorithm>
#include <deque>

namespace platform::detail {
namespace {
// One queue serves all windows, oldest message first; it has no lock, so calls must not overlap
// across threads.
std::deque<Message> queue;
}  // namespace

void queueMessage(const Message& message) { queue.push_back(message); }

bool takeQueuedMessage(Message& out, Window* window, bool remove) {
  // With messages for windows A, B, B queued, asking for B takes the second and leaves A waiting.
  auto it = std::find_if(queue.begin(), queue.end(), [&](const Message& m) {
    return window == nullptr || m.window == window;
  });
  if (it == queue.end()) return false;
  // Copied before the erase, which invalidates the iterator.
  out = *it;
  if (remove) queue.erase(it);
  return true;
}

void dropMessagesFor(Window* window) {
  // Messages hold bare window pointers, so none may outlive its window; the others keep their
  // order.
  queue.erase(std::remove_if(queue.begin(), queue.end(),
                             [&](const Message& m) { return m.window == window; }),
              queue.end());
}

bool queueEmpty() { return queue.empty(); }

}  // namespace platform::detail
