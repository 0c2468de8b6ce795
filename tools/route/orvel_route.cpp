// orvel-route: plays a level on the headless host from a route of waypoints
// and writes the plain orvel-sim script (keys, ticks and position checks) that
// takes the game from the level's start to "LEVEL DONE". The level tests replay
// that script; the route is only the designer's shorthand for making it.
//
//   orvel-route --dir GAME_DIR ROUTE [-o SOLUTION] [--explain]
//
// --explain prints every try of a step with what it cost the hero. The route
// language is described in docs/level-solutions.md.
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <memory>
#include <queue>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_state.h"
#include "app/main_window.h"
#include "app/screens.h"
#include "data/level_names.h"
#include "host/headless_host.h"
#include "sim/fields.h"
#include "sim/game_dir.h"
#include "sim/keys.h"
#include "world/map.h"

namespace orvel::route {

namespace {

struct RouteError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

constexpr const char* kDirKeys[4] = {"Up", "Right", "Down", "Left"};

// What a step may cost before the planner tries another moment for it.
struct StepRules {
    bool hurtAllowed = false;  // health or energy may be lost (a fight, a pit)
    bool pits = false;         // paths may cross pits
    bool traps = true;         // paths may cross traps
    int maxWait = 24;          // idle ticks tried before a step
};

struct Snapshot {
    GameState state;
    int32_t clockMs = 0;
    uint32_t interval = 0;
    bool timerEnabled = false;
    size_t lines = 0;
    std::string lastLine;  // a later tick may be merged into it
};

class Player {
public:
    Player() { window_.FormCreate(); host_.clockMs = 0; }

    GameState& S() { return window_.State; }
    const std::vector<std::string>& Lines() const { return lines_; }
    bool explain = false;  // tell every try of a step on standard error
    long Ticks() const { return ticks_; }

    // --- the two inputs of the game, recorded as they are given ---------------

    void Tick(long n) {
        for (long i = 0; i < n; ++i) {
            host_.clockMs = static_cast<int32_t>(static_cast<uint32_t>(host_.clockMs) + host_.TimerInterval());
            if (host_.TimerEnabled()) window_.TimerTimer();
            ++ticks_;
        }
        if (n <= 0) return;
        if (!lines_.empty() && lines_.back().rfind("tick ", 0) == 0) {
            long before = std::stol(lines_.back().substr(5));
            lines_.back() = "tick " + std::to_string(before + n);
        } else {
            lines_.push_back("tick " + std::to_string(n));
        }
    }

    void Key(const std::string& name) {
        auto press = sim::ParseKey(name);
        if (!press) throw RouteError("unknown key \"" + name + "\"");
        uint16_t key = press->key;
        window_.FormKeyDown(key, press->shift);
        lines_.push_back("key " + name);
    }

    // Any other orvel-sim line of a start sequence: run and recorded verbatim.
    void SimLine(const std::string& line) {
        std::istringstream in(line);
        std::string word;
        in >> word;
        if (word == "key") {
            std::string name;
            in >> name;
            Key(name);
        } else if (word == "tick") {
            long n = 1;
            in >> n;
            Tick(n);
        } else if (word == "type") {
            std::string text;
            std::getline(in >> std::ws, text);
            for (char c : text) {
                auto key = sim::KeyForChar(c);
                if (!key) throw RouteError("cannot type \"" + std::string(1, c) + "\"");
                uint16_t k = *key;
                window_.FormKeyDown(k, 0);
            }
            lines_.push_back(line);
        } else if (word == "set") {
            std::string name, value;
            in >> name;
            std::getline(in >> std::ws, value);
            sim::SetField(sim::Target{S(), host_}, name, value);
            lines_.push_back(line);
        } else if (word == "screen") {
            int n = 0;
            in >> n;
            SetScreen(S(), static_cast<uint8_t>(n));
            lines_.push_back(line);
        } else {
            throw RouteError("sim: only key, tick, type, set and screen lines");
        }
    }

    std::vector<std::string> Get(const std::string& field) { return sim::GetField(sim::Target{S(), host_}, field); }
    void Note(const std::string& line) { lines_.push_back(line); }
    void Checkpoint() {
        lines_.push_back("#= " + std::to_string(S().PlayerX) + " " + std::to_string(S().PlayerY));
    }

    // --- snapshots for trying a step at another moment -------------------------

    std::unique_ptr<Snapshot> Take() {
        auto snap = std::make_unique<Snapshot>();
        snap->state = S();
        snap->clockMs = host_.clockMs;
        snap->interval = host_.interval;
        snap->timerEnabled = host_.timerEnabled;
        snap->lines = lines_.size();
        if (!lines_.empty()) snap->lastLine = lines_.back();
        snap->state.host = &host_;
        return snap;
    }

    void Restore(const Snapshot& snap, long ticks) {
        S() = snap.state;
        host_.clockMs = snap.clockMs;
        host_.interval = snap.interval;
        host_.timerEnabled = snap.timerEnabled;
        lines_.resize(snap.lines);
        if (!lines_.empty()) lines_.back() = snap.lastLine;
        ticks_ = ticks;
        host_.TakeEvents();
    }

private:
    HeadlessHost host_;
    TfrmMain window_{host_};
    std::vector<std::string> lines_;
    long ticks_ = 0;
};

bool AtRest(const GameState& s) { return s.OffsetX == 0 && s.OffsetY == 0; }

// The moment the play keys would move the hero: the same test the key handler
// and the plain step make.
bool Ready(const GameState& s) {
    if (s.Screen != 0 || s.PauseState != 0 || s.Health <= 0) return false;
    if (s.GameFlags & (Flag::HeldInBeam | Flag::TrapKilled | Flag::LevelDone)) return false;
    if ((s.GameFlags & Flag::TimeLimit) && s.TickCounter < 0) return false;
    if (AtRest(s)) return true;
    if (!IsInputCell(GetCell(s, s.PlayerX, s.PlayerY))) return false;
    return std::abs(s.OffsetX) < s.CellWidth / 2 && std::abs(s.OffsetY) < s.CellHeight / 2;
}

bool Dead(const GameState& s) {
    return s.Health <= 0 || (s.GameFlags & (Flag::TrapKilled | Flag::HeldInBeam)) != 0;
}

bool Hurt(const GameState& before, const GameState& after, const StepRules& rules) {
    if (Dead(after)) return true;
    if (rules.hurtAllowed) return false;
    if (after.Health < before.Health) return true;
    if (after.Energy < before.Energy - (after.StepCount - before.StepCount)) return true;
    return after.CountdownTimers[Slot::Poison] > before.CountdownTimers[Slot::Poison];
}

// Idle ticks until `done` holds; the route fails after `max` of them.
template <class Done>
void TickUntil(Player& p, Done done, int max, const std::string& failure) {
    for (int i = 0; !done(); ++i) {
        if (i >= max) throw RouteError(failure);
        p.Tick(1);
    }
}

void WaitReady(Player& p, long max = 400) {
    for (long i = 0; !Ready(p.S()); ++i) {
        if (i >= max || Dead(p.S())) throw RouteError("the hero cannot move (dead, held or the level over)");
        p.Tick(1);
    }
}

bool IsNastyItem(uint8_t c) {
    switch (c) {
    case Cell::SmartBomb: case Cell::MapSpot: case Cell::RoundLens: case Cell::PowerPill: case Cell::Potion:
    case Cell::Calm: case Cell::Confusion: case Cell::Distortion: case Cell::Magnifier: case Cell::Exit:
    case Cell::SwitchOn: case Cell::SwitchOff: return true;
    default: return (c >= Cell::ConveyorUp && c <= Cell::ConveyorLeft) || IsTeleportCell(c);
    }
}

bool IsItem(uint8_t c) {
    switch (c) {
    case 4: case 5: case 6: case 9: case 11: case 13: case 14: case 15: case 22: case 38: case 40: case 46:
        return true;
    default: return false;
    }
}

bool PipeRefusesEntry(uint8_t t, int d) {
    static constexpr uint8_t sets[4][3] = {{25, 27, 30}, {26, 27, 28}, {25, 28, 29}, {26, 29, 30}};
    return t == sets[d][0] || t == sets[d][1] || t == sets[d][2];
}
bool PipeRefusesExit(uint8_t t, int d) {
    static constexpr uint8_t sets[4][3] = {{25, 28, 29}, {26, 29, 30}, {25, 27, 30}, {26, 27, 28}};
    return t == sets[d][0] || t == sets[d][1] || t == sets[d][2];
}

// The cheapest walk from the hero to (tx, ty), as directions: `stepCost(x, y, d)`
// is what the step from (x, y) in direction d costs, or -1 where it may not go.
// Empty when (tx, ty) cannot be reached.
template <class StepCost>
std::vector<int> CheapestWalk(const GameState& s, int tx, int ty, StepCost stepCost) {
    constexpr int kNone = 1 << 30;
    std::vector<int> cost(kGridCells, kNone), from(kGridCells, -1);
    using Entry = std::pair<int, int>;
    std::priority_queue<Entry, std::vector<Entry>, std::greater<>> open;
    int start = s.PlayerX + kGridSize * s.PlayerY;
    cost[start] = 0;
    open.push({0, start});
    while (!open.empty()) {
        auto [c0, at] = open.top();
        open.pop();
        if (c0 != cost[at]) continue;
        int x = at % kGridSize, y = at / kGridSize;
        if (x == tx && y == ty) break;
        for (int d = 0; d < 4; ++d) {
            int nx = x + DirX[d], ny = y + DirY[d];
            int step = GetCell(s, nx, ny) == Cell::Outside ? -1 : stepCost(x, y, d);
            if (step < 0) continue;
            int next = nx + kGridSize * ny;
            if (c0 + step < cost[next]) {
                cost[next] = c0 + step;
                from[next] = at;
                open.push({cost[next], next});
            }
        }
    }
    int goal = tx + kGridSize * ty;
    if (goal < 0 || goal >= kGridCells || cost[goal] == kNone) return {};
    std::vector<int> dirs;
    for (int at = goal; at != start; at = from[at]) {
        int prev = from[at];
        int dx = at % kGridSize - prev % kGridSize, dy = at / kGridSize - prev / kGridSize;
        for (int d = 0; d < 4; ++d)
            if (DirX[d] == dx && DirY[d] == dy) dirs.push_back(d);
    }
    std::reverse(dirs.begin(), dirs.end());
    return dirs;
}

// The cheapest walk from the hero to (tx, ty) over cells a plain step enters
// without side effects; items, traps and the like only when nothing else goes.
std::vector<int> FindPath(const GameState& s, int tx, int ty, const StepRules& rules) {
    auto stepCost = [&](int x, int y, int d) {
        uint8_t here = GetCell(s, x, y);
        bool atStart = x == s.PlayerX && y == s.PlayerY;
        if (!atStart && (IsNastyItem(here) || here == Cell::Pit)) return -1;  // only as the goal
        int nx = x + DirX[d], ny = y + DirY[d];
        uint8_t t = GetCell(s, nx, ny);
        if (IsBlockingCell(t) || IsPushableCell(t) || PipeRefusesEntry(t, d) || PipeRefusesExit(here, d)) return -1;
        bool goal = nx == tx && ny == ty;
        if (t == Cell::Pit && !rules.pits && !goal) return -1;
        if (t == Cell::Trap && !rules.traps && !goal) return -1;
        if (IsNastyItem(t) && !goal) return -1;
        // A beam may be one that comes and goes: crossed only when nothing
        // else leads there, and then at a moment when it is off.
        int step = IsItem(t) && !goal ? 30 : t == Cell::Trap ? 4 : 1;
        if (GetCellFlags(s, nx, ny) & 0x40) step += 60;
        return step;
    };
    return CheapestWalk(s, tx, ty, stepCost);
}

int Reverse(int d) { return (d + 2) % 4; }

std::string CellAt(int x, int y) { return std::to_string(x) + "," + std::to_string(y); }

std::string Named(uint8_t c) {
    std::string_view name = CellName(c);
    return name.empty() ? "cell type " + std::to_string(c) : std::string(name);
}

// Why a step from (x, y) in direction d goes nowhere, as the game decides it; ""
// when nothing in the cells stops it (a monster, a beam or the timing may).
std::string BlockReason(const GameState& s, int x, int y, int d) {
    int x1 = x + DirX[d], y1 = y + DirY[d];
    uint8_t here = GetCell(s, x, y), ahead = GetCell(s, x1, y1);
    if (PipeRefusesExit(here, d)) return "the pipe at " + CellAt(x, y) + " does not lead " + kDirKeys[d];
    if (PipeRefusesEntry(ahead, d)) return "the pipe at " + CellAt(x1, y1) + " is not entered from this side";
    static constexpr struct { uint8_t door1, door2; uint32_t key; const char* colour; } kDoors[] = {
        {Cell::CyanDoor, Cell::CyanDoor2, Flag::CyanKey, "cyan"},
        {Cell::MagentaDoor, Cell::MagentaDoor2, Flag::MagentaKey, "magenta"},
        {Cell::YellowDoor, Cell::YellowDoor2, Flag::YellowKey, "yellow"}};
    for (const auto& door : kDoors)
        if (ahead == door.door1 || ahead == door.door2)
            return std::string("a closed ") + door.colour + " door at " + CellAt(x1, y1) +
                   ((s.GameFlags & door.key) ? " (the hero holds its key: walking into it opens it)"
                                             : " and the hero holds no " + std::string(door.colour) + " key");
    if (ahead == Cell::Outside) return "the edge of the map";
    if (IsBlockingCell(ahead)) return "a " + Named(ahead) + " at " + CellAt(x1, y1);
    if (IsPushableCell(ahead)) {
        uint8_t behind = GetCell(s, x1 + DirX[d], y1 + DirY[d]);
        if (behind != Cell::Floor && behind != Cell::Pit)
            return "a " + Named(ahead) + " at " + CellAt(x1, y1) + " cannot be pushed: " +
                   (behind == Cell::Outside ? std::string("the map's edge") : "a " + Named(behind)) + " behind it";
    }
    return "";
}

// Why FindPath finds no way: the cheapest walk that may cross anything (doors and
// blocks dearly, walls dearer still), and the first cell on it that FindPath may
// not cross.
std::string WhyNoPath(const GameState& s, int tx, int ty, const StepRules& rules) {
    if (IsBlockingCell(GetCell(s, tx, ty))) return "the goal " + CellAt(tx, ty) + " is a " + Named(GetCell(s, tx, ty));
    auto obstacle = [&](int x, int y, int d) -> std::string {
        int nx = x + DirX[d], ny = y + DirY[d];
        uint8_t t = GetCell(s, nx, ny);
        std::string why = BlockReason(s, x, y, d);
        if (!why.empty()) return why;
        if (IsPushableCell(t)) return "a " + Named(t) + " at " + CellAt(nx, ny) + " (push it with step first)";
        if (t == Cell::Pit && !rules.pits) return "a pit at " + CellAt(nx, ny) + " (the option pits crosses it)";
        if (t == Cell::Trap && !rules.traps) return "a trap at " + CellAt(nx, ny) + " (notraps)";
        if (IsNastyItem(t)) return "the " + Named(t) + " at " + CellAt(nx, ny) + ", which go crosses only as its goal";
        return "";
    };
    auto stepCost = [&](int x, int y, int d) {
        if (obstacle(x, y, d).empty()) return 1;
        bool door = BlockReason(s, x, y, d).find("door") != std::string::npos;
        return IsBlockingCell(GetCell(s, x + DirX[d], y + DirY[d])) && !door ? 100000 : 1000;
    };
    int x = s.PlayerX, y = s.PlayerY;
    for (int d : CheapestWalk(s, tx, ty, stepCost)) {
        if (std::string why = obstacle(x, y, d); !why.empty()) return why;
        x += DirX[d];
        y += DirY[d];
    }
    return "";
}

// One arrow key once the hero may move, then the ticks until he may move
// again. Returns false when the key did not do what the route meant.
bool OneStep(Player& p, int d, bool mustMove) {
    WaitReady(p);
    GameState& s = p.S();
    int x = s.PlayerX, y = s.PlayerY;
    uint8_t ahead = GetCell(s, x + DirX[d], y + DirY[d]);
    // A turret fires only once its cool-down from the last bump is over.
    if (ahead >= Cell::TurretUp && ahead <= Cell::TurretLeft)
        TickUntil(p, [&] { return s.CountdownTimers[Slot::Bump] == 0; }, 100, "the turret stays cold");
    bool confused = s.CountdownTimers[Slot::Confusion] > 0;
    p.Key(kDirKeys[confused ? Reverse(d) : d]);
    bool moved = s.PlayerX != x || s.PlayerY != y;
    p.Tick(1);
    for (long i = 0; !Ready(p.S()) && !Dead(p.S()) && !(p.S().GameFlags & Flag::LevelDone); ++i) {
        if (i > 400) return false;
        p.Tick(1);
    }
    p.Checkpoint();
    if (mustMove && !moved) return false;
    if (!mustMove && IsBlockingCell(ahead)) return true;
    return moved;
}

void ExplainTry(const GameState& b, const GameState& a, size_t step, int wait, bool stepped) {
    std::cerr << "step " << step + 1 << " after " << wait << " ticks: " << (stepped ? "moved" : "did not move")
              << " to " << int{a.PlayerX} << "," << int{a.PlayerY} << ", health " << b.Health << "->" << a.Health
              << ", energy " << b.Energy << "->" << a.Energy << ", steps " << b.StepCount << "->" << a.StepCount
              << ", poison " << a.CountdownTimers[Slot::Poison] << ", flags " << a.GameFlags << "\n";
}

// Steps in order, each tried after 0, 1, 2 ... idle ticks until it leaves the
// hero unhurt; when no wait helps, the step before is tried later instead.
void RunSteps(Player& p, const std::vector<int>& dirs, const StepRules& rules, bool mustMove) {
    std::vector<std::unique_ptr<Snapshot>> snaps;
    std::vector<long> ticksAt;
    std::vector<int> waits(dirs.size(), 0);
    std::vector<std::string> blocked(dirs.size());  // why every try of a step so far went nowhere
    snaps.push_back(p.Take());
    ticksAt.push_back(p.Ticks());
    size_t i = 0;
    long attempts = 0;
    while (i < dirs.size()) {
        if (++attempts > 200000) throw RouteError("no safe timing found (too many attempts)");
        p.Restore(*snaps[i], ticksAt[i]);
        bool ok = false;
        std::string why;
        try {
            p.Tick(waits[i]);
            int x = p.S().PlayerX, y = p.S().PlayerY;
            bool stepped = OneStep(p, dirs[i], mustMove);
            ok = stepped && !Hurt(snaps[i]->state, p.S(), rules);
            if (!stepped && p.S().PlayerX == x && p.S().PlayerY == y) why = BlockReason(p.S(), x, y, dirs[i]);
            if (p.explain) ExplainTry(snaps[i]->state, p.S(), i, waits[i], stepped);
        } catch (const RouteError&) {
            ok = false;
        }
        if (!ok) blocked[i] = (waits[i] == 0 || !blocked[i].empty()) ? why : "";
        if (ok) {
            snaps.push_back(p.Take());
            ticksAt.push_back(p.Ticks());
            ++i;
            continue;
        }
        ++waits[i];
        // A cell that stops the step at every moment does not move when earlier steps are retimed.
        if (waits[i] > rules.maxWait && !blocked[i].empty())
            throw RouteError("step " + std::to_string(i + 1) + " (" + kDirKeys[dirs[i]] + ") cannot be taken: " + blocked[i]);
        while (waits[i] > rules.maxWait) {
            if (i == 0) {
                p.Restore(*snaps[0], ticksAt[0]);
                throw RouteError("step " + std::to_string(i + 1) + " (" + kDirKeys[dirs[i]] +
                                 ") hurts the hero whenever it is taken");
            }
            waits[i] = 0;
            snaps.pop_back();
            ticksAt.pop_back();
            --i;
            ++waits[i];
        }
    }
}

int ParseDir(char c) {
    switch (c) {
    case 'U': case 'u': return 0;
    case 'R': case 'r': return 1;
    case 'D': case 'd': return 2;
    case 'L': case 'l': return 3;
    default: throw RouteError(std::string("unknown direction '") + c + "' (U R D L)");
    }
}

int ParseInt(const std::string& word) {
    auto v = sim::ParseInteger(word);
    if (!v) throw RouteError("bad number \"" + word + "\"");
    return static_cast<int>(*v);
}

uint8_t ParseCell(const std::string& word) {
    if (auto named = CellByName(word)) return *named;
    if (word.size() == 1 && std::isalpha(static_cast<unsigned char>(word[0]))) return static_cast<uint8_t>(word[0]);
    return static_cast<uint8_t>(ParseInt(word));
}

StepRules ParseRules(const std::vector<std::string>& words, size_t from) {
    StepRules rules;
    for (size_t i = from; i < words.size(); ++i) {
        const std::string& w = words[i];
        if (w == "hurt") rules.hurtAllowed = true;
        else if (w == "pits") rules.pits = true;
        else if (w == "notraps") rules.traps = false;
        else if (w.rfind("maxwait=", 0) == 0) rules.maxWait = ParseInt(w.substr(8));
        else throw RouteError("unknown option \"" + w + "\"");
    }
    return rules;
}

void Need(const std::vector<std::string>& words, size_t n, const char* usage) {
    if (words.size() < n) throw RouteError(std::string("usage: ") + usage);
}

using Args = std::vector<std::string>;

int ActorSlot(const std::string& word) {
    int slot = ParseInt(word);
    if (slot < 0 || slot >= kActorCount) throw RouteError("no actor slot " + word);
    return slot;
}

void Level(Player& p, const Args& w, const std::string&) {
    Need(w, 2, "level N");
    for (const char* l : {"set SpeedIndex 1", "set RandomSeed 0"}) p.SimLine(l);
    p.SimLine("set LevelNumber " + w[1]);
    p.SimLine("set Health 0");
    p.SimLine("screen 0");
}

void Sim(Player& p, const Args&, const std::string& line) { p.SimLine(line.substr(line.find("sim") + 4)); }

// go X Y, or goto TYPE: the first cell of that type, searched as the game searches.
void Go(Player& p, const Args& w, const std::string&) {
    GameState& s = p.S();
    bool byType = w[0] == "goto";
    Need(w, byType ? 2 : 3, "go X Y [options] | goto TYPE [options]");
    int tx, ty;
    if (byType) {
        int32_t found = FindCell(s, ParseCell(w[1]), 1);
        if (found < 0) throw RouteError("no cell of type " + w[1]);
        tx = found & 0xFFFF;
        ty = found >> 16;
    } else {
        tx = ParseInt(w[1]);
        ty = ParseInt(w[2]);
    }
    StepRules rules = ParseRules(w, byType ? 2 : 3);
    std::vector<int> dirs = FindPath(s, tx, ty, rules);
    if (dirs.empty() && !(s.PlayerX == tx && s.PlayerY == ty)) {
        std::string why = WhyNoPath(s, tx, ty, rules);
        throw RouteError("no path from " + std::to_string(s.PlayerX) + "," + std::to_string(s.PlayerY) + " to " +
                         CellAt(tx, ty) + (why.empty() ? "" : ": " + why));
    }
    RunSteps(p, dirs, rules, true);
    if ((s.PlayerX == tx && s.PlayerY == ty) || (s.GameFlags & Flag::LevelDone)) return;
    // A letter or a belt as the goal carries the hero on.
    uint8_t there = GetCell(s, tx, ty);
    if (!IsTeleportCell(there) && !(there >= Cell::ConveyorUp && there <= Cell::ConveyorLeft))
        throw RouteError("ended at " + std::to_string(s.PlayerX) + "," + std::to_string(s.PlayerY));
}

// step L4 U [options]: single steps; bump DIR: a step that must not move.
void Step(Player& p, const Args& w, const std::string&) {
    Need(w, 2, "step DIRS... [options]");
    std::vector<int> dirs;
    size_t i = 1;
    for (; i < w.size() && w[i].size() <= 3 && w[i].find('=') == std::string::npos && w[i] != "hurt" &&
           w[i] != "pits";
         ++i) {
        int d = ParseDir(w[i][0]);
        int n = w[i].size() > 1 ? ParseInt(w[i].substr(1)) : 1;
        for (int k = 0; k < n; ++k) dirs.push_back(d);
    }
    RunSteps(p, dirs, ParseRules(w, i), w[0] == "step");
}

// Shift and the arrow; confused, the other arrow, as a player must press it.
void PressFire(Player& p, int d) {
    if (p.S().CountdownTimers[Slot::Confusion] > 0) d = Reverse(d);
    p.Key(std::string("Shift+") + kDirKeys[d]);
}

void Fire(Player& p, const Args& w, const std::string&) {
    Need(w, 2, "fire DIR");
    WaitReady(p);
    if (!(p.S().GameFlags & Flag::Gun)) throw RouteError("no gun to fire");
    PressFire(p, ParseDir(w[1][0]));
    if (p.S().GameFlags & Flag::Gun) throw RouteError("the gun did not fire");
    p.Tick(1);
}

void Bomb(Player& p, const Args&, const std::string&) {
    WaitReady(p);
    p.Key("B");
    p.Tick(1);
}

void Wait(Player& p, const Args& w, const std::string&) {
    Need(w, 2, "wait TICKS");
    p.Tick(ParseInt(w[1]));
}

void Rest(Player& p, const Args&, const std::string&) {
    TickUntil(p, [&] { return AtRest(p.S()); }, 400, "the hero does not come to rest");
}

void WaitCell(Player& p, const Args& w, const std::string&) {
    Need(w, 4, "waitcell X Y TYPE [MAX]");
    int x = ParseInt(w[1]), y = ParseInt(w[2]);
    uint8_t t = ParseCell(w[3]);
    TickUntil(p, [&] { return GetCell(p.S(), x, y) == t; }, w.size() > 4 ? ParseInt(w[4]) : 2000,
              "the cell never becomes " + w[3]);
}

// An actor shot, blasted or otherwise on its way out: dying or free.
void WaitGone(Player& p, const Args& w, const std::string&) {
    Need(w, 2, "waitgone SLOT [MAX]");
    int slot = ActorSlot(w[1]);
    auto gone = [&] {
        uint16_t st = p.S().Actor[slot].State;
        return !(st & ActorBit::Alive) || (st & ActorBit::Type) == ActorType::Dying;
    };
    TickUntil(p, gone, w.size() > 2 ? ParseInt(w[2]) : 200, "actor " + w[1] + " is still there");
}

// One try of a sortie: out, fire, back, then up to 40 ticks for the hit.
bool SortieOnce(Player& p, int out, int fire, int back, int slot, const ActorRecord& before) {
    GameState& s = p.S();
    auto hit = [&] {
        const ActorRecord& a = s.Actor[slot];
        bool fallen = !(a.State & ActorBit::Alive) || (a.State & ActorBit::Type) != (before.State & ActorBit::Type);
        return fallen || a.Counter != before.Counter;
    };
    if (out >= 0 && (!OneStep(p, out, true) || Dead(s))) return false;
    WaitReady(p);
    PressFire(p, fire);
    if (s.GameFlags & Flag::Gun) return false;
    if (back >= 0 && !OneStep(p, back, true)) return false;
    for (int i = 0; i < 40 && !hit() && !Dead(s); ++i) p.Tick(1);
    return hit();
}

// sortie OUT FIRE BACK SLOT: from a shelter, tried after 0, 1, 2 ... idle
// ticks until the shot hits the actor in SLOT and the hero stays unhurt.
// shoot FIRE SLOT: the same from where the hero stands.
void Sortie(Player& p, const Args& w, const std::string&) {
    bool shoot = w[0] == "shoot";
    Need(w, shoot ? 3 : 5, "sortie OUT FIRE BACK SLOT [options] | shoot FIRE SLOT [options]");
    int out = shoot ? -1 : ParseDir(w[1][0]), back = shoot ? -1 : ParseDir(w[3][0]);
    int fire = ParseDir(w[shoot ? 1 : 2][0]);
    int slot = ActorSlot(w[shoot ? 2 : 4]);
    StepRules rules = ParseRules(w, shoot ? 3 : 5);
    if (rules.maxWait == StepRules{}.maxWait) rules.maxWait = 400;
    if (!(p.S().GameFlags & Flag::Gun)) throw RouteError("no gun to fire");
    auto snap = p.Take();
    long ticks0 = p.Ticks();
    const ActorRecord before = p.S().Actor[slot];
    for (int wait = 0; wait <= rules.maxWait; ++wait) {
        p.Restore(*snap, ticks0);
        try {
            p.Tick(wait);
            if (SortieOnce(p, out, fire, back, slot, before) && !Hurt(snap->state, p.S(), rules)) return;
        } catch (const RouteError&) {
            // the hero could not move this time: try later
        }
    }
    p.Restore(*snap, ticks0);
    throw RouteError("no sortie hits unhurt");
}

// trigger DIR X Y TYPE [MAX]: walks into the turret ahead and waits for its
// shot to turn the cell (X, Y) into TYPE (a switch far away, a door it opens);
// tried after 0, 1, 2 ... idle ticks until that happens and the hero stays unhurt.
void Trigger(Player& p, const Args& w, const std::string&) {
    Need(w, 5, "trigger DIR X Y TYPE [MAX]");
    int d = ParseDir(w[1][0]);
    int x = ParseInt(w[2]), y = ParseInt(w[3]);
    uint8_t t = ParseCell(w[4]);
    int max = w.size() > 5 ? ParseInt(w[5]) : 200;
    StepRules rules;
    auto snap = p.Take();
    long ticks0 = p.Ticks();
    for (int wait = 0; wait <= rules.maxWait; ++wait) {
        p.Restore(*snap, ticks0);
        try {
            p.Tick(wait);
            OneStep(p, d, false);
            TickUntil(p, [&] { return GetCell(p.S(), x, y) == t || Dead(p.S()); }, max, "no effect");
            if (GetCell(p.S(), x, y) == t && !Hurt(snap->state, p.S(), rules)) return;
        } catch (const RouteError&) {
            // not this time
        }
    }
    p.Restore(*snap, ticks0);
    throw RouteError("the turret's shot never turns the cell into " + w[4]);
}

bool Expectation(Player& p, const Args& w) {
    const GameState& s = p.S();
    if (w[1] == "cell") {
        Need(w, 5, "expect cell X Y TYPE");
        return GetCell(s, ParseInt(w[2]), ParseInt(w[3])) == ParseCell(w[4]);
    }
    if (w[1] == "at") {
        Need(w, 4, "expect at X Y");
        return s.PlayerX == ParseInt(w[2]) && s.PlayerY == ParseInt(w[3]);
    }
    if (w[1] == "flag" || w[1] == "noflag") {
        Need(w, 3, "expect flag MASK");
        bool set = (s.GameFlags & static_cast<uint32_t>(ParseInt(w[2]))) != 0;
        return w[1] == "flag" ? set : !set;
    }
    if (w[1].find('=') != std::string::npos) {
        // Any orvel-sim field, as `get` prints it: expect Screen=0
        std::string field = w[1].substr(0, w[1].find('='));
        std::vector<std::string> got = p.Get(field);
        if (!got.empty() && got[0] != w[1]) throw RouteError("expected " + w[1] + ", got " + got[0]);
        return !got.empty();
    }
    throw RouteError("unknown expectation \"" + w[1] + "\"");
}

void Expect(Player& p, const Args& w, const std::string&) {
    Need(w, 2, "expect cell X Y TYPE | at X Y | flag MASK | noflag MASK | NAME=VALUE");
    const GameState& s = p.S();
    if (!Expectation(p, w))
        throw RouteError("expectation failed (hero at " + std::to_string(s.PlayerX) + "," +
                         std::to_string(s.PlayerY) + ", flags " + std::to_string(s.GameFlags) + ")");
}

void Done(Player& p, const Args&, const std::string&) {
    TickUntil(p, [&] { return (p.S().GameFlags & Flag::LevelDone) != 0; }, 50, "the level is not done");
}

void Note(Player& p, const Args&, const std::string& line) { p.Note("# " + line.substr(line.find("note") + 5)); }

struct Command {
    const char* name;
    void (*run)(Player&, const Args&, const std::string& line);
};

constexpr Command kCommands[] = {
    {"level", Level},       {"sim", Sim},        {"go", Go},          {"goto", Go},       {"step", Step},
    {"bump", Step},         {"fire", Fire},      {"bomb", Bomb},      {"wait", Wait},     {"rest", Rest},
    {"waitcell", WaitCell}, {"waitgone", WaitGone}, {"sortie", Sortie}, {"shoot", Sortie}, {"trigger", Trigger}, {"expect", Expect}, {"done", Done},
    {"note", Note},
};

void RunCommand(Player& p, const Args& w, const std::string& line) {
    for (const Command& c : kCommands)
        if (w[0] == c.name) return c.run(p, w, line);
    throw RouteError("unknown command \"" + w[0] + "\"");
}

std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string w; in >> w;) words.push_back(w);
    return words;
}

int Main(int argc, char** argv) {
    std::string dir = ".", routeFile, outFile;
    bool explain = false;
    for (int i = 1; i < argc; ++i) {
        std::string_view a = argv[i];
        if (a == "--explain") explain = true;
        else if (a == "--dir" && i + 1 < argc) dir = argv[++i];
        else if (a == "-o" && i + 1 < argc) outFile = argv[++i];
        else if (routeFile.empty() && !a.empty() && a[0] != '-') routeFile = argv[i];
        else {
            std::cerr << "usage: orvel-route --dir GAME_DIR ROUTE [-o SOLUTION] [--explain]\n";
            return 2;
        }
    }
    if (routeFile.empty()) {
        std::cerr << "usage: orvel-route --dir GAME_DIR ROUTE [-o SOLUTION] [--explain]\n";
        return 2;
    }
    std::ifstream in(routeFile);
    if (!in) {
        std::cerr << "orvel-route: cannot read " << routeFile << '\n';
        return 2;
    }
    if (!outFile.empty()) outFile = std::filesystem::absolute(outFile).string();
    std::error_code ec;
    std::filesystem::current_path(dir, ec);
    if (ec) {
        std::cerr << "orvel-route: cannot enter directory " << dir << '\n';
        return 2;
    }
    if (!sim::HasGameData()) {
        std::cerr << "orvel-route: " << dir << " holds no game data (" << sim::kGameDataFiles
                  << "); give the game's folder with --dir\n";
        return 2;
    }
    auto player = std::make_unique<Player>();
    player->explain = explain;
    std::string name = std::filesystem::path(routeFile).filename().string();
    player->Note("# Made by orvel-route from " + name + "; replayed by the level tests.");
    player->Note("# \"#= X Y\": where the hero stands at that point.");
    std::string line;
    for (long number = 1; std::getline(in, line); ++number) {
        if (auto hash = line.find('#'); hash != std::string::npos) line.erase(hash);
        std::vector<std::string> words = Words(line);
        if (words.empty()) continue;
        try {
            RunCommand(*player, words, line);
        } catch (const std::exception& e) {
            const GameState& s = player->S();
            std::cerr << routeFile << ":" << number << ": " << e.what() << " [hero " << int{s.PlayerX} << ","
                      << int{s.PlayerY} << " health " << s.Health << " energy " << s.Energy << " tick "
                      << player->Ticks() << "]\n";
            // What was played so far, for a look with orvel-sim.
            if (!outFile.empty()) {
                std::ofstream partial(outFile + ".partial");
                for (const std::string& l : player->Lines()) partial << l << '\n';
            }
            return 1;
        }
    }
    const GameState& s = player->S();
    bool done = (s.GameFlags & Flag::LevelDone) != 0;
    std::cerr << name << ": " << (done ? "LEVEL DONE" : "not done") << " after " << player->Ticks() << " ticks ("
              << player->Ticks() * static_cast<long>(SpeedIntervals[s.SpeedIndex % 5]) / 1000 << " s), "
              << s.StepCount << " steps, health " << s.Health << ", energy " << s.Energy << "\n";
    std::ostringstream text;
    for (const std::string& l : player->Lines()) text << l << '\n';
    if (outFile.empty()) {
        std::cout << text.str();
    } else {
        std::string temp = outFile + ".tmp";
        {
            std::ofstream out(temp);
            out << text.str();
            if (!out) {
                std::cerr << "orvel-route: cannot write " << outFile << '\n';
                return 2;
            }
        }
        std::filesystem::rename(temp, outFile);
    }
    return done ? 0 : 1;
}

}  // namespace

}  // namespace orvel::route

int main(int argc, char** argv) { return orvel::route::Main(argc, argv); }
