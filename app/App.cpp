#include "app/App.h"

#include <cstdio>
#include <filesystem>
#include <memory>
#include <regex>

#include <CLI/CLI.hpp>

#include "BuildSettings.h"
#include "app/Language.h"
#include "content/Content.h"
#include "engine/Automation.h"
#include "engine/DrawList.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/StartupTrace.h"
#include "engine/Translate.h"
#include "engine/World.h"
#include "game/AutoPilot/AutoPilot.h"
#include "game/Comm/CommMethod.h"
#include "game/Comm/DataManager.h"
#include "game/Comm/Preferences.h"
#include "game/Comm/Spending.h"
#include "game/Scene/MainGame/RunHintManager.h"
#include "platform/ads/AdNetwork.h"
#include "platform/headless/HeadlessPlatform.h"
#include "platform/sdl/MessageBox.h"
#include "platform/sdl/SdlPlatform.h"

namespace app {

namespace fs = std::filesystem;

namespace {

Options g_options;

std::string ExecutableDir(const char* argv0) {
  std::error_code ec;
  fs::path exe = fs::read_symlink("/proc/self/exe", ec);
  if (ec && argv0) exe = fs::absolute(argv0, ec);
  return exe.parent_path().string();
}

// Makes the data folder (and its parents), takes its lock (one game per
// folder), points the save files and the log at it, finishes a purchase that a
// crash interrupted and reads the save files once, so that any file set aside
// is known before the first screen. False with a message when the folder
// cannot be made or another copy of the game uses it.
bool PrepareDataFolder(const Options& o) {
  std::string dir = o.dataDir.empty() ? game::DataManager::DefaultPersistentDataPath() : o.dataDir;
  std::error_code ec;
  fs::create_directories(dir, ec);
  std::error_code isDirError;
  if (!fs::is_directory(dir, isDirError)) {
    if (!ec) ec = isDirError;
    std::fprintf(stderr, "ventaloft: cannot create the data folder %s%s%s\n", dir.c_str(), ec ? ": " : "",
                 ec ? ec.message().c_str() : "");
    return false;
  }
  std::string why;
  switch (game::DataManager::OpenDataFolder(dir, &why)) {
    case game::DataManager::OpenResult::InUse: {
      std::fprintf(stderr,
                   "ventaloft: another copy of the game is already running on the data folder %s; "
                   "close it first (or give this one another --data-dir)\n",
                   dir.c_str());
      // Started from the desktop, nobody reads stderr: say it on screen too.
      // Headless and scripted runs never wait for a window to close.
      if (!o.headless && o.script.empty()) {
        std::string text = engine::Tr(
            "游戏已经在运行了！<br>另一个游戏窗口正在使用存档目录：<br>{folder}<br>请先关闭那个窗口，再重新打开游戏。");
        if (size_t at = text.find("{folder}"); at != std::string::npos) text.replace(at, 8, dir);
        for (size_t at; (at = text.find("<br>")) != std::string::npos;) text.replace(at, 4, "\n");
        platform_sdl::ShowErrorMessage(build_settings::kProductName, text, engine::Tr("知道了"));
      }
      return false;
    }
    case game::DataManager::OpenResult::NotAFolder:
      std::fprintf(stderr, "ventaloft: cannot use the data folder %s: %s\n", dir.c_str(), why.c_str());
      return false;
    case game::DataManager::OpenResult::Ok:
      break;
  }
  engine::log::SetFile((fs::path(dir) / "ventaloft.log").string());
  game::Spending::RollForward();
  game::DataManager::GetSettingData();
  game::DataManager::GetPlaneData();
  return true;
}

platform_sdl::RendererKind RendererOf(const Options& o) {
  platform_sdl::RendererKind kind = platform_sdl::RendererKind::Auto;
  platform_sdl::ParseRendererKind(o.renderer, kind);  // checked by the command line
  return kind;
}

std::unique_ptr<engine::Platform> MakePlatform(const Options& o, const std::string& assets,
                                               const engine::DrawList& firstFrame) {
  if (o.headless) {
    platform_headless::HeadlessOptions h;
    h.fps = o.fps;
    h.screenshot = [assets](const engine::DrawList& list, const std::string& file) {
      return platform_sdl::RenderToPng(list, assets, file);
    };
    return std::make_unique<platform_headless::HeadlessPlatform>(std::move(h));
  }
  return platform_sdl::CreateSdlPlatform({.width = o.windowWidth,
                                          .height = o.windowHeight,
                                          .fullscreen = o.fullscreen,
                                          .mute = o.mute,
                                          .fps = o.fps,
                                          .renderer = RendererOf(o),
                                          .firstFrame = &firstFrame,
                                          .frameStats = o.frameStats,
                                          .assetsRoot = assets});
}

}  // namespace

const Options& CurrentOptions() { return g_options; }

namespace {

// The help's own words and the options every run knows, in the order --help lists them.
void AddGeneralOptions(CLI::App& cli, Options& out) {
  using engine::Tr;
  cli.get_formatter()->label("Usage", Tr("用法"));
  cli.get_formatter()->label("OPTIONS", Tr("选项"));
  cli.get_formatter()->label("Env", Tr("环境变量"));
  cli.option_defaults()->group(Tr("选项"));
  cli.set_help_flag("-h,--help", Tr("显示这段帮助后退出"));
  cli.set_version_flag("--version", std::string(build_settings::kProductName) + " " + build_settings::kVersion,
                       Tr("显示产品名称和版本后退出"));
  cli.add_option("--data-dir", out.dataDir, Tr("存档文件和日志所在的文件夹"))->type_name("DIR");
  cli.add_option("--config-dir", out.configDir, Tr("游戏自身偏好设置（语言、已看过的提示）所在的文件夹"))
      ->type_name("DIR");
  cli.add_flag("--headless", out.headless, Tr("没有窗口和声音：固定的帧时长，尽快运行"));
  cli.add_option("--script", out.script, Tr("用这个自动化脚本驱动游戏"))
      ->type_name("FILE");
  cli.add_option("--scene", out.scene, Tr("从这个场景开始"))->type_name("NAME")->capture_default_str();
  cli.add_option("--seed", out.seed, Tr("给所有随机数生成器设定种子，让整个过程可以重现"))->type_name("N");
  cli.add_option("--fps", out.fps, Tr("每秒帧数"))->type_name("N")->check(CLI::Range(1, 1000))->capture_default_str();
}

// "" for a --window size the game accepts, else what is wrong with it.
std::string CheckWindowSize(std::string& s) {
  static const std::regex re("([1-9][0-9]{1,4})x([1-9][0-9]{1,4})");
  std::smatch m;
  if (!std::regex_match(s, m, re)) return "expected WIDTHxHEIGHT, for example 540x960";
  // Below this no screen stays legible; the largest is the display's to say (at start).
  if (std::stoi(m[1]) < platform_sdl::kMinWindowWidth || std::stoi(m[2]) < platform_sdl::kMinWindowHeight)
    return "the window must be at least " + std::to_string(platform_sdl::kMinWindowWidth) + "x" +
           std::to_string(platform_sdl::kMinWindowHeight) + ", for example 540x960";
  return "";
}

// The window, the sound, the language and the pretend ad network.
void AddPresentationOptions(CLI::App& cli, Options& out, std::string& window) {
  using engine::Tr;
  cli.add_option("--window", window, Tr("窗口大小，单位为像素（默认 540x960）"))
      ->type_name("WxH")
      ->check(CLI::Validator(CheckWindowSize, "WxH"));
  cli.add_flag("--fullscreen", out.fullscreen, Tr("以全屏启动（F11 切换）"));
  cli.add_flag("--mute", out.mute, Tr("不出声音"));
  cli.add_option("--lang", out.lang,
                 Tr("游戏文字的语言：zh（中文）或 en（英文）；默认按设置中的选择，否则按环境变量（LANGUAGE、LC_ALL、LC_MESSAGES、LANG）；脚本运行默认中文"))
      ->type_name("zh|en")
      ->check(CLI::IsMember(engine::translate::Languages()));
  cli.add_option("--ads", out.ads, Tr("模拟广告网络的行为"))
      ->type_name("MODE")
      ->check(CLI::IsMember(std::vector<std::string>(std::begin(kAdModes), std::end(kAdModes))))
      ->capture_default_str();
  cli.add_option("--renderer", out.renderer,
                 Tr("窗口：用 OpenGL 或软件绘制（默认由机器决定）"))
      ->type_name("KIND")
      ->check(CLI::IsMember({"auto", "opengl", "software"}))
      ->capture_default_str();
  cli.add_option("--frame-stats", out.frameStats,
                 Tr("窗口：把每一帧的更新、绘制、呈现和间隔（毫秒）写入这个文件"))
      ->type_name("FILE")
      ->envname("VENTALOFT_FRAME_STATS");
}

}  // namespace

int ParseCommandLine(int argc, char** argv, Options& out) {
  // Spoken in the language of the run (--lang, else the environment), so that --help is read.
  engine::translate::UseLanguage(ChooseLanguage(LangArgument(argc, argv), false, std::nullopt,
                                                engine::translate::LanguageFromEnvironment()));
  CLI::App cli{engine::Fill(engine::Tr("{0}：驾驶纸飞机，飞过人生的每一站。"), {build_settings::kProductName})};
  std::string window;
  AddGeneralOptions(cli, out);
  AddPresentationOptions(cli, out, window);
  try {
    cli.parse(argc, argv);
  } catch (const CLI::ParseError& e) {
    // --help and --version end here with 0; usage errors with 1.
    return cli.exit(e) == 0 ? 0 : 1;
  }
  if (cli.count("--script") > 0 && out.script.empty()) {
    std::fprintf(stderr, "ventaloft: --script needs a file\n");
    return 1;
  }
  if (!window.empty()) {
    size_t x = window.find('x');
    out.windowWidth = std::stoi(window.substr(0, x));
    out.windowHeight = std::stoi(window.substr(x + 1));
  }
  return -1;
}

std::optional<std::string> FindAssetsFolder(const std::string& exeDir, std::vector<std::string>& tried) {
  // Next to the executable (the build tree), under a prefix (bin/ and
  // share/ventaloft/), and in Debian's games layout (games/ and share/games/ventaloft/).
  const fs::path exe(exeDir);
  for (fs::path p : {exe / "assets", exe / ".." / "share" / "ventaloft" / "assets",
                     exe / ".." / "share" / "games" / "ventaloft" / "assets"}) {
    p = p.lexically_normal();
    tried.push_back(p.string());
    std::error_code ec;
    if (fs::is_directory(p, ec)) return p.string();
  }
  return std::nullopt;
}

namespace {

// The run's language: --lang, else the player's choice in the preferences, else the environment.
void UseRunLanguage(const Options& o, const std::string& exeDir) {
  if (!o.configDir.empty()) game::Preferences::SetFolder(o.configDir);
  engine::translate::SetCatalogFolders(CatalogFolders(exeDir));
  const std::string language = ChooseLanguage(o.lang, !o.script.empty(), game::Preferences::Get("language"),
                                              engine::translate::LanguageFromEnvironment());
  engine::translate::UseLanguage(language);
  engine::log::Info("language " + language);
}

// Reads the --script file, if there is one; false with a message when it is unreadable or invalid.
bool LoadScript(const Options& o, std::optional<engine::ScriptRunner>& script) {
  if (o.script.empty()) return true;
  std::string error;
  script = engine::ScriptRunner::FromFile(o.script, error);
  if (!script) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  if (!script->syntaxError().empty()) {
    std::fprintf(stderr, "%s\n", script->syntaxError().c_str());
    return false;
  }
  script->autopilot = game::AutoPilot::MakeHook();
  return true;
}

// The seed, the pretend ad network and the first-run hint, as the options ask.
void ConfigureRun(const Options& o, engine::World& world) {
  if (o.seed) {
    world.Seed(*o.seed);
    game::CommMethod::SeedRandom(*o.seed);
  }
  platform_ads::NetworkSettings ads;
  ads.mode = platform_ads::ParseMode(o.ads).value_or(platform_ads::Mode::Fill);
  ads.autoClose = o.headless;  // nobody is there to press the video's close control
  platform_ads::ConfigureNetwork(ads);
  // A first-time player's card over the first run; scripts and headless runs keep the run's own timing.
  game::RunHintManager::enabled = !o.headless && o.script.empty();
}

}  // namespace

int Run(const Options& o, const std::string& exeDir) {
  g_options = o;
  std::vector<std::string> tried;
  auto assets = FindAssetsFolder(exeDir, tried);
  if (!assets) {
    std::fprintf(stderr, "ventaloft: the assets folder is missing; looked in:\n");
    for (const auto& t : tried) std::fprintf(stderr, "  %s\n", t.c_str());
    return 1;
  }
  // The preferences (the language) first: a refusal of the data folder is told in the player's language.
  UseRunLanguage(o, exeDir);
  engine::startup::Step("language");
  if (!PrepareDataFolder(o)) return 1;
  engine::startup::Step("data folder");
  // The window's start that needs no scene runs while the scene is built (its first part here, before any
  // other thread). After the data folder: with no session bus SDL's events fork a helper, and the start
  // measured quicker with the folder's files written before that fork than beside it.
  std::optional<platform_sdl::EarlyStart> earlyWindow;
  if (!o.headless) earlyWindow.emplace();

  std::optional<engine::ScriptRunner> script;
  if (!LoadScript(o, script)) return 1;

  engine::World world(*assets);
  engine::World::SetCurrent(&world);
  content::RegisterAll(world);
  engine::startup::Step("content");
  ConfigureRun(o, world);
  if (!world.HasScene(o.scene)) {
    std::fprintf(stderr, "ventaloft: unknown scene \"%s\"\n", o.scene.c_str());
    return 1;
  }

  // The scene is built before the window opens, so that the window can make
  // the first frame's pictures while it connects to the display.
  world.LoadSceneNow(o.scene);
  engine::DrawList first;
  world.BuildDrawList(first);
  engine::startup::Step("first scene");
  std::unique_ptr<engine::Platform> platform = MakePlatform(o, *assets, first);
  if (!platform) return 1;
  engine::startup::Step("platform");
  // Logged once the platform is up (and handles SIGTERM): tests wait for this line.
  engine::log::Info(std::string(build_settings::kProductName) + " " + build_settings::kVersion + ": assets " +
                    *assets + ", data " + game::DataManager::GetPersistentDataPath() + ", scene " + o.scene);
  // The world clears itself as current when it goes, after its objects' OnDestroy.
  int status = engine::Run(world, *platform, script ? &*script : nullptr);
  // A last command that quit the game through its own question ends the script as well.
  if (script && !script->finished() && !(world.quitRequested() && script->atEnd())) {
    // Its later expectations were never checked, so the run cannot count as passed.
    std::fprintf(stderr, "%s:%d: the run was stopped before the script ended\n", o.script.c_str(),
                 script->currentLine());
    return 1;
  }
  return status;
}

int Main(int argc, char** argv) {
  engine::startup::Step("main");
  const std::string exeDir = ExecutableDir(argc > 0 ? argv[0] : nullptr);
  engine::translate::SetCatalogFolders(CatalogFolders(exeDir));
  Options o;
  if (int status = ParseCommandLine(argc, argv, o); status >= 0) return status;
  engine::startup::Step("command line");
  try {
    return Run(o, exeDir);
  } catch (const std::exception& e) {
    // The last line of defence: a message and status 1, never an abort.
    std::fprintf(stderr, "ventaloft: %s\n", e.what());
    return 1;
  }
}

}  // namespace app
