/*
 * Turns the command line into AppOptions, or into an exit status when the program should stop at
 * once. Options are declared first with their checks and mutual exclusions, so parse() refuses bad
 * combinations before any result is copied out.
 */
#include "app/cli/CommandLine.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include <CLI/CLI.hpp>

#include "app/cli/ExitCode.h"

namespace app {

std::variant<AppOptions, int> ParseCommandLine(int argc, const char* const* argv) {
  AppOptions options;
  CLI::App cli{"Book Shop: run a small book shop. Plays the shop in a 1280 x 720 window unless told otherwise."};
  // CLI11 writes into these by reference during parse(); they are copied into the options only
  // once parsing has succeeded.
  std::string scene, dataDir, screenshot, level = "info";
  cli.add_option("--scene", scene, "Scene file to play (default: the shop, found beside the executable)")
      ->type_name("FILE");
  cli.add_option("--data-dir", dataDir,
                 "Folder of the saved progress (default: $XDG_DATA_HOME/bookshop, else ~/.local/share/bookshop)")
      ->type_name("DIR")
      // An empty folder name must not quietly fall back to the player's default folder.
      ->check(CLI::Validator(
          [](std::string& text) { return text.empty() ? std::string("must name a folder, not be empty") : std::string(); },
          ""));
  CLI::Option* headless =
      cli.add_flag("--headless", options.headless, "Run without a window, as fast as possible, then exit");
  cli.add_option("--seconds", options.seconds, "Game time of a headless run, in seconds (default: 10)")
      ->type_name("S")
      ->check(CLI::Validator(
          [](std::string& text) {
            char* end = nullptr;
            const double value = std::strtod(text.c_str(), &end);
            // The whole text must be one number: "" and "10s" fail on the end pointer, "inf" and
            // "nan" on isfinite, while "1e3" passes as 1000.
            const bool ok = end != text.c_str() && *end == '\0' && std::isfinite(value) && value >= 0 && value <= 1e9;
            return ok ? std::string() : "must be a number of seconds from 0 to 1e9, not " + text;
          },
          ""))
      ->needs(headless);
  CLI::Option* shot =
      cli.add_option("--screenshot", screenshot, "Save the last frame as this PNG file, then exit")
                            ->type_name("FILE")
                            ->excludes(headless);
  cli.add_option("--frames", options.frames,
                 "Frames to draw in the window before exiting (default with --screenshot: " +
                     std::to_string(kDefaultScreenshotFrames) + ")")
      ->type_name("N")
      ->check(CLI::Range(1, 100000000).description(""))
      ->excludes(headless);
  cli.add_option("--log-level", level, "Lowest level of the log lines on standard error (default: info)")
      ->type_name("LEVEL")
      ->check(CLI::IsMember({"info", "warning", "error"}, CLI::ignore_case));
  cli.footer(
      "Exit status: 0 done; 1 the game failed while running; 2 a bad command line, scene file or data folder "
      "(one line on standard error says which; nothing is written); 3 no window with OpenGL 3.3 could be opened.");
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // exit() prints the message and returns 0 for --help, which is a success; CLI11's various
    // error codes all become kExitSetup.
    const int status = cli.exit(e);
    return status == 0 ? kExitOk : kExitSetup;
  }
  options.scene = scene;
  options.dataDir = dataDir;
  options.screenshot = screenshot;
  // The range check refuses 0, so 0 here means --frames was not given: --screenshot with --frames
  // 5 keeps 5.
  if (shot->count() > 0 && options.frames == 0) options.frames = kDefaultScreenshotFrames;
  // IsMember has already refused unknown names, and without the option the level is still "info",
  // so the result is not checked.
  engine::Log::ParseLevel(level, options.logLevel);
  return options;
}

}  // namespace app
