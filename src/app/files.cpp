/*
 * Writes the bytes to `path` + ".tmp", repeating partial writes and writes cut short by EINTR,
 * then fsyncs, closes and renames the temporary file over `path`; a failure at any step removes
 * the temporary file and returns false.
 */
#include "app/files.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace orvel {

bool WriteFileAtomically(const std::string& path, std::span<const uint8_t> bytes) {
    std::string temp = path + ".tmp";
    int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) return false;
    size_t done = 0;
    bool ok = true;
    while (ok && done < bytes.size()) {
        ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        ok = n > 0;
        if (ok) done += static_cast<size_t>(n);
    }
    ok = ok && ::fsync(fd) == 0;
    // close runs even when writing or fsync failed, so an opened descriptor is always closed, and
    // its result still counts toward `ok`.
    ok = (::close(fd) == 0) && ok;
    ok = ok && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) std::remove(temp.c_str());
    return ok;
}

}  // namespace orvel
