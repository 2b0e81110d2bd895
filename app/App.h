#pragma once
// The program: reads the command line, finds the assets and the data folder,
// builds the world, picks the platform and runs the loop.
//
//   ventaloft [--data-dir DIR] [--config-dir DIR] [--headless] [--script FILE] [--scene NAME]
//             [--seed N] [--fps N] [--window WxH] [--fullscreen] [--mute]
//             [--ads MODE] [--renderer KIND] [--frame-stats FILE] [--lang zh|en] [--version] [--help]
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

// The simulated advertising network's behaviours that --ads can pick.
inline constexpr const char* kAdModes[] = {"fill", "nofill", "fail-init", "slow-load", "offthread-notices"};

struct Options {
  std::string dataDir;                // empty: $XDG_DATA_HOME/ventaloft (~/.local/share/ventaloft)
  std::string configDir;              // empty: $XDG_CONFIG_HOME/ventaloft (~/.config/ventaloft)
  bool headless = false;
  std::string script;                 // empty: no script
  std::string scene = "MenuScene";    // the scene the run starts on
  std::optional<uint64_t> seed;       // unset: random generators seeded by the system
  int fps = 60;                       // headless: fixed 1/fps frames; window: frame-rate cap
  int windowWidth = 540, windowHeight = 960;
  bool fullscreen = false;
  bool mute = false;
  std::string ads = "fill";           // one of kAdModes
  std::string renderer = "auto";      // window: auto (chosen by the machine), opengl or software
  std::string frameStats;             // window: per-frame timing trace to this file (or $VENTALOFT_FRAME_STATS)
  std::string lang;                   // "zh" or "en"; empty: preferences, else the environment
};

// The options of the running program (defaults until Main has parsed them).
const Options& CurrentOptions();

// Parses the command line into `out`. Returns -1 to go on, otherwise the exit
// status (0 after --help or --version, 1 after a usage error, already printed).
int ParseCommandLine(int argc, char** argv, Options& out);

// The assets folder for an executable in `exeDir`: exeDir/assets, else
// exeDir/../share/ventaloft/assets, else exeDir/../share/games/ventaloft/assets
// (the Debian package's /usr/games and /usr/share/games). nullopt when none is
// a folder; `tried` gets every path looked at.
std::optional<std::string> FindAssetsFolder(const std::string& exeDir, std::vector<std::string>& tried);

// Runs the game with these options; returns the exit status.
int Run(const Options& options, const std::string& exeDir);

// The whole program: ParseCommandLine, then Run.
int Main(int argc, char** argv);

}  // namespace app
