/*
 * Fills each block straight from BCryptGenRandom with the system's preferred generator, with no
 * read-ahead thread.
 */
#include <windows.h>
#include <bcrypt.h>

#include <limits>

#include "generator/random/random_source.h"

namespace tarvolin {

// Windows reads each block when it is needed.
struct SystemRandomSource::ReadAhead {};

SystemRandomSource::SystemRandomSource() = default;
SystemRandomSource::~SystemRandomSource() = default;

bool SystemRandomSource::Fill(std::span<std::uint8_t> block)
{
    static_assert(sizeof block.size() >= sizeof(ULONG));
    // BCryptGenRandom takes a ULONG count, so a block too large for one is refused instead of
    // truncated.
    if (block.size() > std::numeric_limits<ULONG>::max()) {
        return false;
    }
    // A null algorithm handle together with BCRYPT_USE_SYSTEM_PREFERRED_RNG selects the system's
    // default generator.
    const NTSTATUS status = BCryptGenRandom(nullptr, block.data(), static_cast<ULONG>(block.size()),
                                            BCRYPT_USE_SYSTEM_PREFERRED_RNG);
    return BCRYPT_SUCCESS(status);
}

}  // namespace tarvolin
