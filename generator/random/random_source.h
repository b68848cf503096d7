#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>

namespace tarvolin {

// A source of uniformly distributed random bytes. Bytes are handed out from a
// block that the concrete source refills, so a draw costs no virtual call.
class RandomSource {
public:
    RandomSource() = default;
    RandomSource(const RandomSource&) = delete;
    RandomSource& operator=(const RandomSource&) = delete;
    virtual ~RandomSource();

    // One byte, or nothing once the underlying source has failed.
    std::optional<std::uint8_t> NextByte()
    {
        if (next_ == filled_ && !Refill()) {
            return std::nullopt;
        }
        return block_[next_++];
    }

    // The next four bytes as one number into `word`, the first most
    // significant; the same as four calls of NextByte(), in one step while
    // the block holds them. False once the underlying source has failed. A
    // flag rather than an optional, which compilers pass through memory.
    [[nodiscard]] bool NextWord(std::uint32_t& word)
    {
        if (filled_ - next_ >= 4) {
            const std::uint8_t* const at = block_.data() + next_;
            next_ += 4;
            word = std::uint32_t{at[0]} << 24 | std::uint32_t{at[1]} << 16 |
                   std::uint32_t{at[2]} << 8 | at[3];
            return true;
        }
        return WordAcrossBlocks(word);
    }

    // For readers that work on the block as a whole: the bytes filled, the
    // position of the next unread one, and how many refills there have been,
    // which tells a reader whether the block is still the one it looked at.
    std::span<const std::uint8_t> Block() const { return {block_.data(), filled_}; }
    std::size_t NextPosition() const { return next_; }
    std::uint64_t Refills() const { return refills_; }
    // True when an unread byte is there, refilling first if none is; false
    // once the underlying source has failed.
    bool EnsureUnread() { return next_ < filled_ || Refill(); }
    // Hands out the byte at `at` (at least NextPosition()) and skips the
    // unread bytes before it.
    std::uint8_t TakeAt(std::size_t at)
    {
        assert(at >= next_ && at < filled_);
        next_ = at + 1;
        return block_[at];
    }

    static constexpr std::size_t kBlockSize = 4096;

protected:
    // Fills the whole of `block`, or returns false when it cannot.
    virtual bool Fill(std::span<std::uint8_t> block) = 0;

private:
    bool Refill();
    // Out of line, so that the callers' loops stay small.
    bool WordAcrossBlocks(std::uint32_t& word);

    std::array<std::uint8_t, kBlockSize> block_{};
    std::size_t next_ = 0;
    std::size_t filled_ = 0;
    std::uint64_t refills_ = 0;
};

// A source as the draws read it: a byte at a time, or four at once for a
// refill.
struct SourceBytes {
    RandomSource& source;
    std::optional<std::uint8_t> operator()() const { return source.NextByte(); }
    bool Word(std::uint32_t& word) const { return source.NextWord(word); }
};

// The operating system's cryptographic generator: BCryptGenRandom on Windows,
// getrandom(2) on Linux. Every real password comes from here. On Linux a
// source that has used up its first block reads ahead on a thread of its
// own, so that the kernel's work overlaps the draws of a long run.
class SystemRandomSource final : public RandomSource {
public:
    SystemRandomSource();
    ~SystemRandomSource() override;

protected:
    bool Fill(std::span<std::uint8_t> block) override;

private:
    struct ReadAhead;
    std::unique_ptr<ReadAhead> ahead_;
    bool started_ = false;
    bool inTurn_ = false;
};

// The C runtime's classic rand(): state = state * 214013 + 2531011, result
// bits 16..30. Predictable by design; for reproducible output and tests only.
class ClassicRand {
public:
    explicit ClassicRand(std::uint32_t seed) : state_(seed) {}
    int Next()
    {
        state_ = state_ * 214013u + 2531011u;
        return static_cast<int>((state_ >> 16) & 0x7FFF);
    }

private:
    std::uint32_t state_;
};

// Each byte is the low 8 bits of one ClassicRand::Next().
class LcgRandomSource final : public RandomSource {
public:
    explicit LcgRandomSource(std::uint32_t seed) : rand_(seed) {}

protected:
    bool Fill(std::span<std::uint8_t> block) override;

private:
    ClassicRand rand_;
};

}  // namespace tarvolin
