// A private desktop for the Windows build under Wine: an Xvfb screen of its own, a small
// window manager (openbox; without one every DestroyWindow waits for a reply no one sends),
// a Wine prefix of its own (a wineserver keeps the mode list of the display it first met)
// whose desktop process is up before the test's program starts, and, when asked, a
// PulseAudio server whose only sink is a null sink to record from. Programs start under
// exit-status.exe, which reports the exit code Windows gives them.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "tests/e2e/pulse_server.h"
#include "tests/e2e/window_manager.h"
#include "tests/e2e/x_display.h"
#include "tests/e2e/x_session.h"

namespace wine {

// What the desktop offers Wine's sound drivers.
enum class Sound { None, NullSink };

class WineDesktop {
 public:
  WineDesktop() = default;
  ~WineDesktop();
  WineDesktop(const WineDesktop&) = delete;
  WineDesktop& operator=(const WineDesktop&) = delete;

  // Gives the screen that start() makes a second mode besides its own (RandR), which Wine
  // then lists: a fullscreen switch there changes the screen's size, and giving the desktop
  // its mode back can be seen. Before start().
  void offerScreenMode(int width, int height) { extraModes_.push_back({width, height}); }
  // Starts screen, window manager, prefix and sound; false with the reason.
  bool start(std::string& why, const std::string& screen = "800x600x24", Sound sound = Sound::None);
  // A connection to the screen, for reading its size and its windows' properties.
  e2e::XDisplay& display() { return display_; }
  const e2e::XSession& x() const { return x_; }

  // Sets a variable of the environment the next programs start with (after start()).
  void setEnvironment(const std::string& name, const std::string& value) { environment_[name] = value; }

  // Starts the Windows program exe (a path on this machine) in folder with the desktop's
  // environment, changed by `changes`, under exit-status.exe, with the arguments given.
  bool launch(e2e::Launched& program, const std::string& exe, const std::string& folder,
              const std::map<std::string, std::string>& changes = {},
              const std::vector<std::string>& arguments = {});
  // The same from a console: `wine cmd /c exe` (cmd waits for it and ends with its status).
  bool launchFromConsole(e2e::Launched& program, const std::string& exe, const std::string& folder);
  // Starts Wine itself with the arguments (a program of Wine's own: notepad, wineconsole ...).
  bool launchWine(e2e::Launched& program, const std::vector<std::string>& arguments,
                  const std::string& folder);

  // Adds Wine debug channels to the programs' standard error ("+wgl": a line a frame).
  void addDebugChannels(const std::string& channels);

  // The sound server of Sound::NullSink, to record what its sink hears.
  e2e::PulseServer& sound() { return sound_; }

 private:
  e2e::XSession x_;
  e2e::XDisplay display_;  // holds the modes offered while it is open
  std::vector<std::pair<int, int>> extraModes_;
  e2e::WindowManager windowManager_;
  e2e::PulseServer sound_;
  std::string folder_;  // the prefix's files
  std::string prefix_;
  std::map<std::string, std::string> environment_;
  e2e::Launched desktopHelper_;  // keeps the prefix's desktop process up
  // Starts the prefix's wineserver and desktop process with a program of no window that
  // stays, and waits until the desktop lists the screen's mode; false with the reason.
  bool startDesktopProcess(std::string& why);
};

// The Windows program the tests run, and why there is none (or no exit-status.exe) when it
// is missing.
std::string windowsProgram();
bool haveWindowsProgram(std::string& why);
// The folder it lies in, beside its data/.
std::string windowsFolder();

// The path of a file of this machine as a Windows program sees it (the prefix's Z: is /).
std::string windowsPath(const std::string& path);

// Waits for the program's question box and answers it with the key (xdotool's name:
// Return for Yes, n for No); false with the reason.
bool answerTheQuestion(const WineDesktop& desktop, e2e::Launched& program, const std::string& key,
                       std::string& why);

// Waits for the shown "Error" box of the program whose text begins with `text` (Wine's
// +msgbox line; in Wine's quoting, a line break is \n), answering the mode switch's box on
// the way; false with the reason.
bool waitForErrorBox(const WineDesktop& desktop, e2e::Launched& program, const std::string& text,
                     e2e::XWindow& box, std::string& why);

// Wine's own line for a box it showed (WINEDEBUG=+msgbox) is in the program's standard error:
// whether a box whose text begins with `text` was shown ("": any box).
bool boxShown(const e2e::Launched& program, const std::string& text);

// Windows ends its lines with CR LF; the text with LF alone, for checks that read lines.
std::string unixLines(std::string text);

// The exit code of a program started by launch(), as Windows gave it to exit-status.exe,
// given the status of its wine process once it ended. That status will not do: when a
// program has ended, wineserver waits about half a second for its unix process to be gone
// and then kills it, which a busy machine makes happen (status -9). Without a report (the
// program never started, or Wine itself failed) the status given is returned.
int exitCode(const e2e::Launched& program, int status);

// The times of the frames a program showed (Wine's "+wgl" lines, with "+timestamp"), in
// seconds of CLOCK_MONOTONIC_RAW, the clock Wine stamps its lines with.
std::vector<double> frameTimes(const std::string& err);

// A program's standard error without Wine's trace lines: what it said and Wine's errors,
// for a failure's message.
std::string untraced(const std::string& err);

// Now, on the clock of frameTimes().
double rawSecondsNow();

}  // namespace wine
