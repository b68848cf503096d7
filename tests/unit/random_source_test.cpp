#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "generator/classic/byte_sifter.h"
#include "generator/classic/classic_generator.h"
#include "generator/random/random_source.h"
#include "tests/unit/test_support.h"

namespace tarvolin {
namespace {

std::vector<std::uint8_t> Bytes(RandomSource& source, std::size_t count)
{
    std::vector<std::uint8_t> bytes;
    bytes.reserve(count);
    for (std::size_t i = 0; i < count; ++i) {
        const auto byte = source.NextByte();
        if (!byte) {
            ADD_FAILURE() << "the source failed after " << i << " bytes";
            break;
        }
        bytes.push_back(*byte);
    }
    return bytes;
}

TEST(ClassicRand, ReproducesTheRuntimesKnownOutputs)
{
    // The runtime's rand() after srand(1), as every C programmer has seen it.
    ClassicRand rand(1);
    const int known[] = {41, 18467, 6334, 26500, 19169, 15724, 11478, 29358, 26962, 24464};
    for (const int value : known) {
        EXPECT_EQ(rand.Next(), value);
    }
}

TEST(ClassicRand, StaysWithinFifteenBitsForAnySeed)
{
    for (const std::uint32_t seed : {0u, 1u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        ClassicRand rand(seed);
        int lowest = 32767, highest = 0;
        for (int i = 0; i < 100000; ++i) {
            const int value = rand.Next();
            ASSERT_GE(value, 0) << "seed " << seed;
            ASSERT_LE(value, 32767) << "seed " << seed;
            lowest = std::min(lowest, value);
            highest = std::max(highest, value);
        }
        // The whole range is used: the top bit of the state is dropped, not
        // folded into the sign.
        EXPECT_LT(lowest, 16) << "seed " << seed;
        EXPECT_GT(highest, 32767 - 16) << "seed " << seed;
    }
}

TEST(LcgRandomSource, EachByteIsTheLowByteOfOneRand)
{
    // The first bytes after seed 1: 41, 18467, 6334, 26500, 19169 mod 256.
    LcgRandomSource seeded(1);
    EXPECT_EQ(Bytes(seeded, 5), (std::vector<std::uint8_t>{41, 35, 190, 132, 225}));

    // Across several refills of the source's block, for a few seeds.
    for (const std::uint32_t seed : {0u, 1u, 1700000000u, 0xFFFFFFFFu}) {
        LcgRandomSource source(seed);
        ClassicRand rand(seed);
        const auto bytes = Bytes(source, 3 * 4096 + 17);
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            ASSERT_EQ(bytes[i], rand.Next() & 0xFF) << "seed " << seed << ", byte " << i;
        }
    }
}

// A sifter sifts whole blocks ahead of time; mixed with NextByte and with
// another sifter it must still read the stream exactly as one byte at a time
// would, across blocks.
TEST(ByteSifter, NextIsNextByteUntilAccepted)
{
    ByteSet odd{};
    ByteSet rare{};  // one value in 256: often nothing left in a block
    for (int b = 0; b < 256; ++b) {
        odd[static_cast<std::size_t>(b)] = static_cast<std::uint8_t>(b % 2);
    }
    rare[0x5A] = 1;
    LcgRandomSource sifted(77);
    ByteSifter oddSifter(odd);
    ByteSifter rareSifter(rare);
    LcgRandomSource plain(77);
    const auto takeUntil = [&plain](const ByteSet& set) {
        for (;;) {
            const auto byte = plain.NextByte();
            if (!byte || set[*byte]) {
                return byte;
            }
        }
    };
    for (int step = 0; step < 20000; ++step) {
        switch (step % 7) {
        case 0:
        case 3: ASSERT_EQ(sifted.NextByte(), plain.NextByte()) << "step " << step; break;
        case 5: ASSERT_EQ(rareSifter.Next(sifted), takeUntil(rare)) << "step " << step; break;
        default: ASSERT_EQ(oddSifter.Next(sifted), takeUntil(odd)) << "step " << step; break;
        }
    }
}

// Four bytes at once are the next four bytes, the first most significant,
// whether the block holds them or they straddle a refill; a refill that
// fails gives nothing.
TEST(SeededSource, NextWordIsFourNextBytes)
{
    test::SeededSource words(11, 2), bytes(11, 2);
    // 4096 is not a multiple of 4 words after the 3 bytes taken first, so
    // one word straddles the two blocks.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(words.NextByte(), bytes.NextByte());
    }
    for (int i = 0; i < 2047; ++i) {
        std::uint32_t word = 0;
        ASSERT_TRUE(words.NextWord(word)) << i;
        std::uint32_t expected = 0;
        for (int k = 0; k < 4; ++k) {
            expected = expected << 8 | *bytes.NextByte();
        }
        ASSERT_EQ(word, expected) << i;
    }
    // 3 + 4 * 2047 = 8191: one byte is left before the third fill fails.
    std::uint32_t word = 0;
    EXPECT_FALSE(words.NextWord(word));
    EXPECT_EQ(words.fills(), 3);
}

TEST(LcgRandomSource, TheSeededByteStreamRepeatsAfterExactly2To24Bytes)
{
    constexpr std::size_t kPeriod = std::size_t{1} << 24;
    constexpr std::size_t kWindow = 4096;
    LcgRandomSource source(12345);
    std::vector<std::uint8_t> stream(kPeriod + kWindow);
    for (auto& byte : stream) {
        byte = source.NextByte().value();
    }
    const auto repeatsAfter = [&](std::size_t shift) {
        return std::equal(stream.begin(), stream.begin() + kWindow, stream.begin() + shift);
    };
    EXPECT_TRUE(repeatsAfter(kPeriod));
    // Any shorter period would divide 2^24 and so repeat after 2^23 as well.
    EXPECT_FALSE(repeatsAfter(kPeriod / 2));
}

TEST(SystemRandomSource, DeliversUniformUnpredictableBytes)
{
    SystemRandomSource source;
    constexpr std::size_t kCount = 1 << 18;  // many refills
    const auto bytes = Bytes(source, kCount);
    ASSERT_EQ(bytes.size(), kCount);

    std::vector<double> counts(256, 0.0);
    for (const std::uint8_t b : bytes) {
        counts[b] += 1;
    }
    const std::vector<double> uniform(256, 1.0 / 256);
    // Fresh bytes every run: the limit is far in the tail (about 1e-6), so a
    // sound source essentially never trips it, while a stuck, short-cycled or
    // biased one (a byte pattern, half the values missing) does.
    EXPECT_LT(test::ChiSquare(counts, uniform), test::ChiSquareLimit(255));

    // No block repeats any part of the one before (a refill that leaves
    // stale bytes, or hands out one block twice), nor any buffer read ahead
    // the one before it: a byte equals the one a block or a buffer earlier
    // about once in 256, here about 1000 times in all.
    for (const std::size_t distance : {std::size_t{4096}, std::size_t{1} << 16}) {
        int sameAsBefore = 0;
        for (std::size_t i = distance; i < kCount; ++i) {
            sameAsBefore += bytes[i] == bytes[i - distance];
        }
        EXPECT_LT(sameAsBefore, 1500) << distance;
    }

    // Two sources do not share a sequence.
    SystemRandomSource another;
    const auto other = Bytes(another, 64);
    EXPECT_FALSE(std::equal(other.begin(), other.end(), bytes.begin()));
}

TEST(SystemRandomSource, TwoPasswordsInARowDiffer)
{
    SystemRandomSource source;
    std::string first, second;
    ASSERT_EQ(GeneratePassword({16, CASE_BOTH, SYMBOLS_NONE}, source, first), Problem::None);
    ASSERT_EQ(GeneratePassword({16, CASE_BOTH, SYMBOLS_NONE}, source, second), Problem::None);
    EXPECT_EQ(first.size(), 16u);
    EXPECT_NE(first, second);
}

TEST(FailingRandomSource, NoPasswordAndTheReasonIsGiven)
{
    for (const std::int32_t symbolMode : {SYMBOLS_NONE, SYMBOLS_REQUIRED, SYMBOLS_ONLY}) {
        for (const std::int32_t caseMode : {CASE_UPPER_ONLY, CASE_LOWER_ONLY, CASE_BOTH}) {
            test::FailingSource source;
            std::string password = "left over from before";
            EXPECT_EQ(GeneratePassword({8, caseMode, symbolMode}, source, password),
                      Problem::RandomSourceFailed)
                << "modes " << caseMode << "/" << symbolMode;
            EXPECT_EQ(password, "");
            EXPECT_GT(source.fills(), 0);
        }
    }
}

TEST(FailingRandomSource, FailureHalfwayLeavesNoPartialPassword)
{
    // Each of these needs far more than three blocks of bytes.
    for (const std::int32_t symbolMode : {SYMBOLS_NONE, SYMBOLS_REQUIRED, SYMBOLS_ONLY}) {
        test::SeededSource source(99, 3);
        std::string password;
        EXPECT_EQ(GeneratePassword({65535, CASE_BOTH, symbolMode}, source, password),
                  Problem::RandomSourceFailed)
            << "symbol mode " << symbolMode;
        EXPECT_EQ(password, "");
        EXPECT_EQ(source.fills(), 4);
    }
}

}  // namespace
}  // namespace tarvolin
