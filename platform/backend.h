// What the platform layer's shared sources and its backends (platform/sdl/,
// platform/win32/) offer each other; not for code above the layer.
#pragma once

#include <string>

#include "platform/data_folder.h"
#include "platform/test_hooks.h"

namespace platform {
struct Window;
}

namespace platform::detail {

// True when the step was made to fail by a test.
bool stepFails(testing::Step step);
// True when a test lets the display take any mode.
bool anyModeAccepted();
// The handler a test gave for message boxes, or null.
testing::BoxHandler boxHandler();
// Records a failure text for lastError().
void setError(const std::string& text);

// The file system's calls of the data lookup (data_folder.h): the working folder (empty
// when it cannot be told), whether a folder holds data/ (or a link to a folder), entering one.
NativePath workingFolder();
bool holdsDataFolder(const NativePath& folder);
bool enterFolder(const NativePath& folder);

// The backend's own box (message_box.h says what it shows and answers).
int showMessageBox(Window* owner, const char* text, const char* title, unsigned flags);

// Shows a message that ends the run where the viewer sees it, beside its stream
// (end_run.h): nothing more on SDL, a box on Win32 unless a console shows the streams.
void showEndingMessage(const std::string& text);

}  // namespace platform::detail
