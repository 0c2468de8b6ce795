// Figures for the credits pictures: decoding a page from orvel.002 in memory,
// and the whole page change (load from the file with the clock stopped, then
// command 38).
#include <benchmark/benchmark.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "gfx/gif.h"
#include "gfx/picture.h"
#include "host/headless_host.h"
#include "ui/credits.h"

namespace {

// The picture pack's path inside the build's data directory.
const std::string kPack = std::string(ORVEL_DATA_DIR) + "/" + orvel::kPicturePack;

void BM_DecodeCreditsPicture(benchmark::State& st) {
    std::ifstream in(kPack, std::ios::binary);
    std::vector<uint8_t> pack((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The benchmark argument, 0 to 5, picks an entry of CreditPages, a byte offset into the pack.
    size_t page = static_cast<size_t>(st.range(0));
    // A missing file reads as an empty vector, so it is caught here too, like a pack too short to
    // reach the page's offset.
    if (pack.size() <= orvel::CreditPages[page]) {
        st.SkipWithError("orvel.002 is not built");
        return;
    }
    // The decoder gets every byte from the page's offset to the end of the pack.
    std::span<const uint8_t> bytes(pack.data() + orvel::CreditPages[page], pack.size() - orvel::CreditPages[page]);
    for (auto _ : st) {
        // A fresh stream each iteration, so every decode starts at the page's first byte.
        orvel::MemoryStream stream(bytes);
        orvel::TGifBitmap bitmap;
        bitmap.LoadFromStream(&stream);
        benchmark::DoNotOptimize(bitmap.Image.Pixels.data());
    }
}
BENCHMARK(BM_DecodeCreditsPicture)->DenseRange(0, 5);

void BM_CreditsPageChange(benchmark::State& st) {
    orvel::HeadlessHost host;
    orvel::GameState state;
    state.host = &host;
    for (auto _ : st) {
        // Each iteration reads the page from the file again before drawing it at 8, 46.
        orvel::LoadPicture(state, kPack, orvel::CreditPages[1]);
        orvel::DrawPicture(state, 8, 46);
        benchmark::DoNotOptimize(state.FrameBuffer.data());
    }
}
BENCHMARK(BM_CreditsPageChange);

}  // namespace
