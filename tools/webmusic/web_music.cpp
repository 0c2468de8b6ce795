// orvel-webmusic MODULE FOLDER: renders every order position of the tracker
// module MODULE as a WAV piece FOLDER/order-N.wav and describes them in
// FOLDER/pieces.json. The browser build plays these instead of the module: the
// game's music sections each loop on themselves (the last row jumps back to the
// section's loop row), and the game only jumps from section to section, so one
// piece per section with its loop points plays exactly what the desktop game's
// module player plays.
//
// A piece holds the section from its first row until a little after its first
// round of the loop has begun again; the loop points (seconds) mark one round
// that starts late enough for every note ringing from the round before to be
// heard in it, so the loop is seamless and the piece short.
#include <libopenmpt/libopenmpt.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

constexpr int32_t kRate = 48000;  // Opus's own rate: no resampling in the encoder
// As the desktop game renders its music (src/sdl/sdl_audio.cpp).
constexpr int32_t kMusicGainMillibel = 300;
constexpr size_t kProbeFrames = 32;  // the step of the search for the loop row
constexpr double kMaxPieceSeconds = 600;
// How long a note may still ring after its round ended: the loop starts this far
// into a round (or a whole round later, for loops shorter than this).
constexpr double kRingSeconds = 2.0;

struct Piece {
    int32_t order = 0;
    double loopStart = 0, loopEnd = 0;
    std::vector<int16_t> samples;  // interleaved stereo
};

void Fail(const std::string& message) {
    std::fprintf(stderr, "orvel-webmusic: %s\n", message.c_str());
    std::exit(1);
}

// The row the section at `order` jumps back to: played until the row falls back.
int32_t LoopRow(openmpt_module* module, int32_t order) {
    openmpt_module_set_position_order_row(module, order, 0);
    std::vector<int16_t> scratch(kProbeFrames * 2);
    int32_t last = 0;
    for (double played = 0; played < kMaxPieceSeconds; played += double(kProbeFrames) / kRate) {
        if (openmpt_module_read_interleaved_stereo(module, kRate, kProbeFrames, scratch.data()) == 0) break;
        int32_t row = openmpt_module_get_current_row(module);
        if (openmpt_module_get_current_order(module) != order) Fail("order " + std::to_string(order) + " leaves its section");
        if (row < last) return row;
        last = row;
    }
    Fail("order " + std::to_string(order) + " does not loop");
    return 0;
}

Piece Render(openmpt_module* module, int32_t order) {
    Piece piece;
    piece.order = order;
    // 1. Where the loop is, in rows and then in seconds of the section.
    int32_t loopRow = LoopRow(module, order);
    int32_t rows = openmpt_module_get_pattern_num_rows(module, openmpt_module_get_order_pattern(module, order));
    double start = openmpt_module_set_position_order_row(module, order, 0);
    double atLoop = openmpt_module_set_position_order_row(module, order, loopRow) - start;
    double atLast = openmpt_module_set_position_order_row(module, order, rows - 1) - start;
    double rowSeconds = rows > 1 ? atLast / (rows - 1) : atLoop;
    double end = atLast + rowSeconds, round = end - atLoop;
    piece.loopStart = atLoop + (round >= kRingSeconds ? kRingSeconds : round);
    piece.loopEnd = piece.loopStart + round;
    // 2. The section from its start through one more round of its loop.
    openmpt_module_set_position_order_row(module, order, 0);
    size_t frames = static_cast<size_t>(piece.loopEnd * kRate + 0.5);
    piece.samples.assign(frames * 2, 0);
    size_t done = 0;
    while (done < frames) {
        size_t n = openmpt_module_read_interleaved_stereo(module, kRate, frames - done, piece.samples.data() + 2 * done);
        if (n == 0) break;
        done += n;
    }
    return piece;
}

void Put32(std::ofstream& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.put(static_cast<char>(v >> (8 * i)));
}

void WriteWav(const std::string& file, const std::vector<int16_t>& samples) {
    std::ofstream out(file, std::ios::binary);
    uint32_t bytes = static_cast<uint32_t>(samples.size() * 2);
    out.write("RIFF", 4);
    Put32(out, 36 + bytes);
    out.write("WAVEfmt ", 8);
    Put32(out, 16);
    Put32(out, 1 | (2u << 16));  // PCM, two channels
    Put32(out, kRate);
    Put32(out, kRate * 4);
    Put32(out, 4 | (16u << 16));  // 4 bytes a frame, 16 bits
    out.write("data", 4);
    Put32(out, bytes);
    for (int16_t s : samples) {
        out.put(static_cast<char>(s & 0xFF));
        out.put(static_cast<char>((s >> 8) & 0xFF));
    }
    if (!out) Fail("cannot write " + file);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: orvel-webmusic MODULE FOLDER\n");
        return 2;
    }
    std::ifstream in(argv[1], std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    openmpt_module* module = openmpt_module_create_from_memory2(bytes.data(), bytes.size(), openmpt_log_func_silent,
                                                                nullptr, openmpt_error_func_ignore, nullptr, nullptr,
                                                                nullptr, nullptr);
    if (!module) Fail(std::string("cannot read ") + argv[1]);
    openmpt_module_set_repeat_count(module, -1);
    openmpt_module_ctl_set_boolean(module, "seek.sync_samples", 1);
    openmpt_module_set_render_param(module, OPENMPT_MODULE_RENDER_MASTERGAIN_MILLIBEL, kMusicGainMillibel);
    std::string folder = argv[2];
    std::ofstream json(folder + "/pieces.json");
    json << "[\n";
    int32_t orders = openmpt_module_get_num_orders(module);
    for (int32_t order = 0; order < orders; ++order) {
        Piece piece = Render(module, order);
        WriteWav(folder + "/order-" + std::to_string(order) + ".wav", piece.samples);
        char line[160];
        std::snprintf(line, sizeof line, "  {\"order\": %d, \"loopStart\": %.6f, \"loopEnd\": %.6f}%s\n", order,
                      piece.loopStart, piece.loopEnd, order + 1 < orders ? "," : "");
        json << line;
    }
    json << "]\n";
    openmpt_module_destroy(module);
    if (!json) Fail("cannot write " + folder + "/pieces.json");
    return 0;
}
