// The demo's options: parsed by hand, a handful of flags.
#include "app/command_line.h"

namespace app {

// Walks argv once from index 1, writes each recognised flag into the caller's options and returns
// at the first argument it cannot place, so options may be half filled when a message comes back.
// The same walk serves main's parse and endsBeforeThePiece, which runs it on a throwaway
// DemoOptions just to learn whether the run stops early. The help and version texts are constant
// strings.
std::string parseDemoOptions(int argc, const char* const* argv, DemoOptions& options) {
  bool sawMono = false;
  bool sawAnaglyph = false;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    if (argument == "--help" || argument == "-h") {
      options.help = true;
    } else if (argument == "--version") {
      options.version = true;
    } else if (argument == "--anaglyph") {
      sawAnaglyph = true;
      options.answer = DemoOptions::Answer::kAnaglyph;
    } else if (argument == "--mono") {
      sawMono = true;
      options.answer = DemoOptions::Answer::kMono;
    } else if (argument == "--window") {
      options.windowed = true;
    } else if (argument.rfind("--", 0) == 0 && argument.find('=') != std::string::npos) {
      // The name is cut at the first '=': --window=1 gives "option '--window' takes no value (in
      // '--window=1')". Unknown names with a value land here too.
      return "option '" + argument.substr(0, argument.find('=')) + "' takes no value (in '" +
             argument + "')";
    } else if (argument.rfind("-", 0) == 0 && argument.size() > 1) {
      // A lone "-" fails the size test and is reported as an unexpected argument instead.
      return "unknown option '" + argument + "'";
    } else {
      return "unexpected argument '" + argument + "' (the demo takes options only)";
    }
  }
  if (options.help || options.version) return "";
  // answer keeps just the last flag given, so the two booleans are what reveal the clash; a
  // repeated --mono passes.
  if (sawMono && sawAnaglyph) return "'--mono' and '--anaglyph' exclude each other";
  return "";
}

bool endsBeforeThePiece(int argc, const char* const* argv) {
  DemoOptions options;
  // The parse has to stand first: || runs left to right, so help and version are read after it
  // fills them.
  return !parseDemoOptions(argc, argv, options).empty() || options.help || options.version;
}

const char* demoUsageText() {
  return "Usage: zentrivo [options]\n"
         "Plays Zentrivo, a real-time 3D demo of a little over three minutes, fullscreen at\n"
         "800x600. With no option it first asks whether to draw red/cyan anaglyph stereo.\n"
         "\n"
         "  --anaglyph   red/cyan stereo, without asking\n"
         "  --mono       a plain picture, without asking\n"
         "  --window     start in a window rather than fullscreen\n"
         "  --help       this text\n"
         "  --version    the version\n"
         "\n"
         "Keys: Escape quits; F1 switches between fullscreen and a window and starts the\n"
         "piece again. ZENTRIVO_VSYNC=0 turns vertical sync off.\n"
         "data/ is read from the working folder, else from the program's own folder"
#ifdef _WIN32
         ".\n";
#else
         ",\n"
         "else from /usr/share/games/zentrivo; zentrivo-capture draws the piece to pictures\n"
         "and video.\n";
#endif
}

const char* demoVersionText() { return "zentrivo " ZENTRIVO_VERSION "\n"; }

}  // namespace app
