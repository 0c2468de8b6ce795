// orvel-sim: runs the game on the headless host, driven by a script of
// commands, and prints what the commands ask for. Usage and the command list:
// docs/orvel-sim.md.
#include <png.h>

#include <array>
#include <exception>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/main_window.h"
#include "app/screens.h"
#include "app/try_level.h"
#include "fields.h"
#include "game_dir.h"
#include "host/headless_host.h"
#include "input/gamepad.h"
#include "input/gamepad_settings.h"
#include "keys.h"
#include "replay/replay_folder.h"
#include "replay/session.h"
#include "world/commands.h"

namespace orvel::sim {

namespace {

constexpr int64_t kInt32Max = 2147483647;

struct Sim {
    HeadlessHost host;
    TfrmMain window{host};
    GamepadInput pad;       // the pad of the pad and axis commands
    bool finished = false;  // the shut-down ran: nothing more is read

    Target Fields() { return Target{window.State, host}; }
};

// One script line after its command word.
struct Args {
    std::vector<std::string_view> words;
    std::string_view rest;  // everything after the command word and its separator
};

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsSpace(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back())) text.remove_suffix(1);
    return text;
}

std::vector<std::string_view> SplitWords(std::string_view text) {
    std::vector<std::string_view> words;
    size_t pos = 0;
    while (pos < text.size()) {
        if (IsSpace(text[pos])) {
            ++pos;
            continue;
        }
        size_t end = pos;
        while (end < text.size() && !IsSpace(text[end])) ++end;
        words.push_back(text.substr(pos, end - pos));
        pos = end;
    }
    return words;
}

// The text after `word`, the first word of `text`.
std::string_view AfterWord(std::string_view text, std::string_view word) {
    text = Trim(text);
    text.remove_prefix(word.size());
    return text;
}

int64_t Integer(std::string_view text, int64_t min, int64_t max) {
    auto v = ParseInteger(text);
    if (!v) throw SimError("bad number \"" + std::string(text) + "\"");
    if (*v < min || *v > max)
        throw SimError("number " + std::to_string(*v) + " out of range " + std::to_string(min) + ".." +
                       std::to_string(max));
    return *v;
}

void AdvanceClock(Sim& sim, uint32_t ms) {
    // The host clock is a wrapping 32-bit millisecond counter.
    sim.host.clockMs = static_cast<int32_t>(static_cast<uint32_t>(sim.host.clockMs) + ms);
}

// Runs one call into the game as the message loop does: an error that leaves
// the handler is shown in a message box titled with the program's name, and
// the next command goes on.
template <class Call>
void Guarded(Sim& sim, Call call) {
    try {
        call();
    } catch (const std::exception& e) {
        sim.host.MessageBox("ORVEL", e.what());
    }
}

void PrintEvents(Sim& sim) {
    for (const std::string& e : sim.host.TakeEvents()) std::cout << e << '\n';
}

void ShutDown(Sim& sim) {
    Guarded(sim, [&] { sim.window.FormClose(); });
    PrintEvents(sim);
    sim.finished = true;
}

// A key of the keyboard: the player's play keys apply (a gamepad's would not).
void PressKey(Sim& sim, KeyPress press) {
    Guarded(sim, [&] { sim.window.KeyboardKeyDown(press.key, press.shift); });
}

// The pad's keys go in as the SDL host sends them: one at a time, those the
// screen shown takes, none after the game asked to close.
void PressPadKeys(Sim& sim, const std::vector<PadKey>& keys) {
    for (const PadKey& k : keys) {
        if (sim.host.closeRequested) return;
        if (PadKeyApplies(k, sim.window.State.Screen)) PressKey(sim, KeyPress{k.key, k.shift});
    }
}

uint32_t PadClock(const Sim& sim) { return static_cast<uint32_t>(sim.host.clockMs); }

// The repeats of a held direction that fell due while the clock moved.
void PadRepeats(Sim& sim) {
    std::vector<PadKey> keys;
    sim.pad.Repeat(PadClock(sim), keys);
    PressPadKeys(sim, keys);
}

// --- frame output -------------------------------------------------------------

Rgb PixelColour(const GameState& s, int32_t x, int32_t y) {
    return s.Palette[s.FrameBuffer[static_cast<size_t>(x + kScreenWidth * y)]];
}

std::vector<uint8_t> FrameRgb(const GameState& s) {
    std::vector<uint8_t> rgb;
    rgb.reserve(size_t{kScreenWidth} * kScreenHeight * 3);
    for (int32_t y = 0; y < kScreenHeight; ++y)
        for (int32_t x = 0; x < kScreenWidth; ++x) {
            Rgb c = PixelColour(s, x, y);
            rgb.insert(rgb.end(), {c.r, c.g, c.b});
        }
    return rgb;
}

// Written beside the target and renamed, so a reader never sees half a picture.
void WritePng(const GameState& s, const std::string& file) {
    std::vector<uint8_t> rgb = FrameRgb(s);
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = kScreenWidth;
    image.height = kScreenHeight;
    image.format = PNG_FORMAT_RGB;
    std::string temp = file + ".tmp";
    bool ok = png_image_write_to_file(&image, temp.c_str(), 0, rgb.data(), 0, nullptr) != 0;
    png_image_free(&image);
    std::error_code ec;
    if (ok) std::filesystem::rename(temp, file, ec);
    if (!ok || ec) {
        std::filesystem::remove(temp, ec);
        throw SimError("cannot write \"" + file + "\"");
    }
}

// --- the commands ---------------------------------------------------------------

void Tick(Sim& sim, const Args& a) {
    int64_t n = a.words.empty() ? 1 : Integer(a.words[0], 0, kInt32Max);
    // A close request ends the handler; no further tick reaches the game.
    for (int64_t i = 0; i < n && !sim.host.closeRequested; ++i) {
        AdvanceClock(sim, sim.host.TimerInterval());
        PadRepeats(sim);
        if (sim.host.TimerEnabled() && !sim.host.closeRequested) Guarded(sim, [&] { sim.window.TimerTimer(); });
    }
}

void Wait(Sim& sim, const Args& a) {
    AdvanceClock(sim, static_cast<uint32_t>(Integer(a.words[0], 0, kInt32Max)));
    PadRepeats(sim);
}

void Key(Sim& sim, const Args& a) {
    auto press = ParseKey(a.words[0]);
    if (!press) throw SimError("unknown key \"" + std::string(a.words[0]) + "\"");
    PressKey(sim, *press);
}

void Type(Sim& sim, const Args& a) {
    std::vector<uint16_t> keys;
    for (char c : a.rest) {
        auto key = KeyForChar(c);
        if (!key) throw SimError("cannot type \"" + std::string(1, c) + "\" (only A-Z, 0-9 and space)");
        keys.push_back(*key);
    }
    for (size_t i = 0; i < keys.size() && !sim.host.closeRequested; ++i) PressKey(sim, KeyPress{keys[i], 0});
}

PadButton Button(std::string_view name) {
    auto button = PadButtonByName(name);
    if (!button) throw SimError("unknown pad button \"" + std::string(name) + "\"");
    return *button;
}

void Pad(Sim& sim, const Args& a) {
    PadButton button = Button(a.words[0]);
    std::vector<PadKey> keys;
    sim.pad.Press(button, PadClock(sim), keys);
    sim.pad.Release(button, PadClock(sim));
    PressPadKeys(sim, keys);
}

void PadHold(Sim& sim, const Args& a) {
    PadButton button = Button(a.words[0]);
    std::vector<PadKey> keys;
    sim.pad.Press(button, PadClock(sim), keys);
    PressPadKeys(sim, keys);
}

void PadRelease(Sim& sim, const Args& a) { sim.pad.Release(Button(a.words[0]), PadClock(sim)); }

void Axis(Sim& sim, const Args& a) {
    auto axis = PadAxisByName(a.words[0]);
    if (!axis) throw SimError("unknown axis \"" + std::string(a.words[0]) + "\"");
    auto value = static_cast<int32_t>(Integer(a.words[1], -32768, 32767));
    std::vector<PadKey> keys;
    sim.pad.MoveAxis(*axis, value, PadClock(sim), keys);
    PressPadKeys(sim, keys);
}

void Get(Sim& sim, const Args& a) {
    for (const std::string& line : GetField(sim.Fields(), a.words[0])) std::cout << line << '\n';
}

void Set(Sim& sim, const Args& a) { SetField(sim.Fields(), a.words[0], Trim(AfterWord(a.rest, a.words[0]))); }

void Screen(Sim& sim, const Args& a) {
    auto next = static_cast<uint8_t>(Integer(a.words[0], 0, 255));
    Guarded(sim, [&] { SetScreen(sim.window.State, next); });
}

void Cmd(Sim& sim, const Args& a) {
    if (a.words.size() == 2) throw SimError("usage: cmd CODE [A B]");
    auto code = static_cast<int16_t>(Integer(a.words[0], -32768, 32767));
    int32_t result = -1;  // what a command that fails with an error leaves
    if (a.words.size() == 1) {
        Guarded(sim, [&] { result = GameCommand(sim.window.State, code); });
    } else {
        auto x = static_cast<int32_t>(Integer(a.words[1], -kInt32Max - 1, kInt32Max));
        auto y = static_cast<int16_t>(Integer(a.words[2], -32768, 32767));
        Guarded(sim, [&] { result = GameCommand(sim.window.State, code, x, y); });
    }
    std::cout << "result=" << result << '\n';
}

void Events(Sim& sim, const Args&) { PrintEvents(sim); }

void Frame(Sim& sim, const Args& a) { WritePng(sim.window.State, std::string(Trim(a.rest))); }

void Pixel(Sim& sim, const Args& a) {
    auto x = static_cast<int32_t>(Integer(a.words[0], 0, kScreenWidth - 1));
    auto y = static_cast<int32_t>(Integer(a.words[1], 0, kScreenHeight - 1));
    std::cout << "pixel=" << FormatRgb(PixelColour(sim.window.State, x, y)) << '\n';
}

void Close(Sim& sim, const Args&) { ShutDown(sim); }

void ReplaySave(Sim& sim, const Args& a) {
    std::string file(Trim(a.rest));
    std::optional<Replay> replay = CurrentOrLastReplay(sim.window.State);
    if (!replay) throw SimError("no level has been played yet");
    if (!SaveReplayFile(*replay, file)) throw SimError("cannot write \"" + file + "\"");
}

struct Command {
    std::string_view name;
    std::string_view usage;
    size_t minWords, maxWords;  // words after the command name
    void (*run)(Sim&, const Args&);
};

constexpr size_t kAny = SIZE_MAX;

constexpr std::array<Command, 17> kCommands = {{
    {"tick", "tick [N]", 0, 1, Tick},
    {"wait", "wait MS", 1, 1, Wait},
    {"key", "key KEY", 1, 1, Key},
    {"type", "type TEXT", 1, kAny, Type},
    {"pad", "pad BUTTON", 1, 1, Pad},
    {"pad-hold", "pad-hold BUTTON", 1, 1, PadHold},
    {"pad-release", "pad-release BUTTON", 1, 1, PadRelease},
    {"axis", "axis NAME VALUE", 2, 2, Axis},
    {"get", "get NAME", 1, 1, Get},
    {"set", "set NAME VALUE", 2, kAny, Set},
    {"screen", "screen N", 1, 1, Screen},
    {"cmd", "cmd CODE [A B]", 1, 3, Cmd},
    {"events", "events", 0, 0, Events},
    {"frame", "frame FILE", 1, kAny, Frame},
    {"pixel", "pixel X Y", 2, 2, Pixel},
    {"close", "close", 0, 0, Close},
    {"replay-save", "replay-save FILE", 1, kAny, ReplaySave},
}};

const Command& FindCommand(std::string_view name) {
    for (const Command& c : kCommands)
        if (c.name == name) return c;
    throw SimError("unknown command \"" + std::string(name) + "\"");
}

// A script line without its trailing comment: a '#' that begins a word outside
// double quotes starts one ("tick 3   # the door opens").
std::string_view WithoutComment(std::string_view line) {
    bool quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        char c = line[i];
        if (quoted && c == '\\') {
            ++i;
            continue;
        }
        if (c == '"') quoted = !quoted;
        if (c == '#' && !quoted && (i == 0 || IsSpace(line[i - 1]))) return line.substr(0, i);
    }
    return line;
}

void RunLine(Sim& sim, std::string_view line) {
    std::vector<std::string_view> words = SplitWords(line);
    if (words.empty() || words[0].front() == '#') return;
    const Command& command = FindCommand(words[0]);
    Args args;
    args.words.assign(words.begin() + 1, words.end());
    std::string_view rest = AfterWord(line, words[0]);
    args.rest = rest.empty() ? rest : rest.substr(1);
    if (args.words.size() < command.minWords || args.words.size() > command.maxWords)
        throw SimError("usage: " + std::string(command.usage));
    command.run(sim, args);
    // The game asked to close: the shut-down runs once the handler is done.
    if (!sim.finished && sim.host.closeRequested) ShutDown(sim);
}

void StartUp(Sim& sim, const std::string& levelFile) {
    Guarded(sim, [&] { sim.window.FormCreate(); });
    if (!levelFile.empty()) Guarded(sim, [&] { StartTryLevel(sim.window.State, levelFile); });
    sim.host.clockMs = 0;
    sim.pad = GamepadInput(ReadGamepadSettings(sim.window.State.folders).deadZone);
    if (sim.host.closeRequested) ShutDown(sim);
}

int RunScript(std::istream& in, const std::string& levelFile) {
    auto sim = std::make_unique<Sim>();  // GameState is large; keep it off the stack
    StartUp(*sim, levelFile);
    std::string line;
    for (long number = 1; !sim->finished && std::getline(in, line); ++number) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        try {
            RunLine(*sim, WithoutComment(line));
            std::cout.flush();  // a program driving orvel-sim through a pipe sees each answer at once
        } catch (const SimError& e) {
            std::cout.flush();
            std::cerr << "orvel-sim: line " << number << ": " << e.what() << '\n';
            return 2;
        }
    }
    return 0;
}

int Usage(std::ostream& out, int status) {
    out << "usage: orvel-sim [--dir DIR] [--level FILE] [SCRIPT]\n";
    return status;
}

void WarnWithoutData(const std::string& dir) {
    if (!HasGameData())
        std::cerr << "orvel-sim: warning: " << dir << " holds no game data (" << kGameDataFiles
                  << "); give the game's folder with --dir\n";
}

}  // namespace

int Main(int argc, char** argv) {
    std::string dir = ".", script, levelFile;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--help") return Usage(std::cout, 0);
        if (arg == "--dir" && i + 1 < argc)
            dir = argv[++i];
        else if (arg == "--level" && i + 1 < argc)
            levelFile = std::filesystem::absolute(argv[++i]).string();  // named from where orvel-sim started
        else if (script.empty() && !arg.empty() && arg[0] != '-')
            script = arg;
        else
            return Usage(std::cerr, 2);
    }
    // The script is named relative to where orvel-sim was started, not to DIR.
    std::ifstream file;
    if (!script.empty()) {
        file.open(script);
        if (!file) {
            std::cerr << "orvel-sim: cannot read " << script << '\n';
            return 2;
        }
    }
    std::error_code ec;
    std::filesystem::current_path(dir, ec);
    if (ec) {
        std::cerr << "orvel-sim: cannot enter directory " << dir << '\n';
        return 2;
    }
    WarnWithoutData(dir);
    return RunScript(script.empty() ? std::cin : file, levelFile);
}

}  // namespace orvel::sim

int main(int argc, char** argv) { return orvel::sim::Main(argc, argv); }
