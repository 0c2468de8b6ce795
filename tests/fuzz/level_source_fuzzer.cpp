// libFuzzer harness: any text through orvel-level's level source assembler. A
// source that assembles is written back as source (as `dump` does) and must
// assemble again to the same record bytes; a record read from the same bytes as a
// .map file must survive dump and build unchanged too.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "data/level_record.h"
#include "data/level_source.h"

namespace {

using namespace orvel;

// dump, then build: the record's bytes must come back.
void RoundTrip(const LevelRecord& record) {
    std::vector<uint8_t> bytes = SerializeLevelRecord(record);
    ParsedSource again = ParseLevelSource(WriteLevelSource(record));
    if (!again.Errors.empty() || SerializeLevelRecord(again.Record) != bytes) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ParsedSource parsed = ParseLevelSource(std::string_view(reinterpret_cast<const char*>(data), size));
    if (parsed.Errors.empty()) RoundTrip(parsed.Record);
    ParsedRecord record = ParseLevelRecord({data, size});
    if (!record.Truncated) {
        record.Record.Trailer.assign(data + record.End, data + size);
        RoundTrip(record.Record);
    }
    return 0;
}
