#include <sys/random.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "generator/random/random_source.h"

namespace tarvolin {

namespace {

// All of `bytes` from getrandom(2), or false.
bool ReadRandom(std::span<std::uint8_t> bytes)
{
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t got = getrandom(bytes.data() + done, bytes.size() - done, 0);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(got);
    }
    return true;
}

}  // namespace

// Two buffers: the blocks are handed out of `current` while the thread fills
// `spare`; they swap when `current` is used up. The thread reads only when
// asked, so at most two buffers are read beyond what the source hands out.
// A buffer grows with the run, from 4 KiB to 64 KiB, and stays under a 32nd
// of what has been handed out, so a run never reads more than about 6% past
// what it uses while a long one makes few calls. A failed read fails every
// block after it.
struct SystemRandomSource::ReadAhead {
    static constexpr std::size_t kSmallest = 1 << 12;
    static constexpr std::size_t kLargest = 1 << 16;

    ReadAhead() : spare(kSmallest)
    {
        thread = std::thread([this] { Run(); });
    }

    ~ReadAhead()
    {
        {
            const std::lock_guard lock(mutex);
            stopping = true;
        }
        changed.notify_all();
        thread.join();
    }

    ReadAhead(const ReadAhead&) = delete;
    ReadAhead& operator=(const ReadAhead&) = delete;

    bool Take(std::span<std::uint8_t> block)
    {
        for (std::size_t done = 0; done < block.size();) {
            if (at == current.size() && !Swap()) {
                return false;
            }
            const std::size_t n = std::min(block.size() - done, current.size() - at);
            std::memcpy(block.data() + done, current.data() + at, n);
            at += n;
            done += n;
        }
        return true;
    }

private:
    // Waits for the spare buffer, makes it the current one and asks for the next.
    bool Swap()
    {
        std::unique_lock lock(mutex);
        changed.wait(lock, [this] { return !wanted; });
        if (failed) {
            return false;
        }
        current.swap(spare);
        at = 0;
        handed += current.size();
        spare.resize(std::clamp(handed / 32 / kSmallest * kSmallest, kSmallest, kLargest));
        wanted = true;
        lock.unlock();
        changed.notify_all();
        return true;
    }

    void Run()
    {
        std::unique_lock lock(mutex);
        for (;;) {
            changed.wait(lock, [this] { return stopping || wanted; });
            if (stopping) {
                return;
            }
            lock.unlock();
            const bool ok = ReadRandom(spare);
            lock.lock();
            failed = failed || !ok;
            wanted = false;
            changed.notify_all();
        }
    }

    std::vector<std::uint8_t> current;
    std::size_t at = 0;  // the first byte of `current` not yet handed out
    std::vector<std::uint8_t> spare;
    std::size_t handed = 0;  // the bytes of every buffer made current so far
    std::mutex mutex;
    std::condition_variable changed;
    bool wanted = true;  // the thread is to fill `spare`
    bool failed = false;
    bool stopping = false;
    std::thread thread;
};

SystemRandomSource::SystemRandomSource() = default;
SystemRandomSource::~SystemRandomSource() = default;

bool SystemRandomSource::Fill(std::span<std::uint8_t> block)
{
    // A short run reads its one block directly and starts no thread; a run
    // that cannot have one reads each block in turn.
    if (!started_) {
        started_ = true;
        return ReadRandom(block);
    }
    if (!ahead_ && !inTurn_) {
        try {
            ahead_ = std::make_unique<ReadAhead>();
        } catch (const std::system_error&) {
            inTurn_ = true;
        }
    }
    return ahead_ ? ahead_->Take(block) : ReadRandom(block);
}

}  // namespace tarvolin
