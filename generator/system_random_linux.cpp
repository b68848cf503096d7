/*
 * Fills the block from the kernel's getrandom, looping because one call may return fewer bytes
 * than asked or be interrupted by a signal.
 */
#include <sys/random.h>

#include <cerrno>

#include "generator/random_source.h"

namespace tarvolin {

bool SystemRandomSource::Fill(std::span<std::uint8_t> block)
{
    std::size_t done = 0;
    while (done < block.size()) {
        const ssize_t got = getrandom(block.data() + done, block.size() - done, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Any other error fails the whole fill, and bytes already written stay in the block.
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace tarvolin
