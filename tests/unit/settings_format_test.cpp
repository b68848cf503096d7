// The four-byte settings format: what a read takes, and what a write refuses.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "persistence/settings_format.h"

namespace tarvolin {
namespace {

// One decode row: the input bytes, the settings expected when starting from the defaults {8, 2,
// 0}, and which of the three fields the decode should report as found.
struct DecodeCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    PasswordSettings expected;
    bool lengthFound, caseFound, symbolFound;
};

// In these rows byte 0 is never read, byte 1 is the length (0 is rejected), and bytes 2 and 3 are
// the case and symbol modes, each valid only in 0..2. A field that is missing or out of range
// keeps its starting value and is reported as not found.
const DecodeCase kDecodeCases[] = {
    {"empty file keeps defaults", {}, {8, 2, 0}, false, false, false},
    {"one byte changes nothing", {0x00}, {8, 2, 0}, false, false, false},
    {"two bytes restore the length only", {0x00, 20}, {20, 2, 0}, true, false, false},
    {"three bytes", {0x00, 20, 0}, {20, 0, 0}, true, true, false},
    {"defaults", {0x00, 8, 2, 0}, {8, 2, 0}, true, true, true},
    {"first byte never examined", {0xAB, 12, 1, 2}, {12, 1, 2}, true, true, true},
    {"bytes after the fourth ignored", {0, 12, 1, 2, 9, 9}, {12, 1, 2}, true, true, true},
    {"largest length", {0, 255, 0, 1}, {255, 0, 1}, true, true, true},
    {"length 0 keeps the default", {0, 0, 1, 1}, {8, 1, 1}, false, true, true},
    {"case byte above 2 keeps its default", {0, 9, 3, 1}, {9, 2, 1}, true, false, true},
    {"symbol byte above 2 keeps its default", {0, 9, 1, 0xFF}, {9, 1, 0}, true, true, false},
};

TEST(SettingsFormat, DecodeTakesOnlyPresentValidFields)
{
    for (const DecodeCase& c : kDecodeCases) {
        const DecodedSettings decoded = DecodeSettings(c.bytes);
        EXPECT_EQ(decoded.settings, c.expected) << c.name;
        EXPECT_EQ(decoded.lengthFound, c.lengthFound) << c.name;
        EXPECT_EQ(decoded.caseModeFound, c.caseFound) << c.name;
        EXPECT_EQ(decoded.symbolModeFound, c.symbolFound) << c.name;
    }
}

TEST(SettingsFormat, DecodeKeepsTheGivenValuesForMissingFields)
{
    const PasswordSettings start{40, CASE_LOWER_ONLY, SYMBOLS_ONLY};
    // Only the length byte is present, so the case and symbol modes must keep the caller's
    // starting values rather than the defaults.
    const std::vector<std::uint8_t> bytes{0, 16};
    EXPECT_EQ(DecodeSettings(bytes, start).settings,
              (PasswordSettings{16, CASE_LOWER_ONLY, SYMBOLS_ONLY}));
}

// A file as the read sees it: its bytes, and the size of every request.
struct FakeFile {
    std::vector<std::uint8_t> bytes;
    std::vector<std::size_t> requests;

    ReadFileStart Reader()
    {
        // The lambda captures this, so the FakeFile must outlive the reader. Like a short read, it
        // copies min(buffer, file) bytes and records each requested size.
        return [this](std::span<std::uint8_t> buffer) -> std::optional<std::size_t> {
            requests.push_back(buffer.size());
            const std::size_t n = std::min(buffer.size(), bytes.size());
            std::copy_n(bytes.begin(), n, buffer.begin());
            return n;
        };
    }
};

TEST(SettingsFormat, ReadAsksForTheFirstFourBytesOnlyAndKeepsWhatIsMissing)
{
    const PasswordSettings start{40, CASE_LOWER_ONLY, SYMBOLS_ONLY};
    const struct {
        const char* name;
        std::vector<std::uint8_t> file;
        PasswordSettings expected;
    } cases[] = {
        {"empty file", {}, start},
        {"two bytes", {0, 16}, {16, CASE_LOWER_ONLY, SYMBOLS_ONLY}},
        {"four bytes", {0, 12, 0, 1}, {12, CASE_UPPER_ONLY, SYMBOLS_REQUIRED}},
        {"bytes past the fourth", {0, 12, 0, 1, 7, 7, 7}, {12, CASE_UPPER_ONLY, SYMBOLS_REQUIRED}},
        {"out-of-range case byte", {0, 12, 9, 1}, {12, CASE_LOWER_ONLY, SYMBOLS_REQUIRED}},
    };
    for (const auto& c : cases) {
        FakeFile file{c.file, {}};
        PasswordSettings settings = start;
        EXPECT_TRUE(ReadSettings(file.Reader(), settings)) << c.name;
        EXPECT_EQ(settings, c.expected) << c.name;
        // Exactly one request of kSettingsFileSize bytes, even for longer files, so a read never
        // asks past the four-byte record.
        EXPECT_EQ(file.requests, std::vector<std::size_t>{kSettingsFileSize}) << c.name;
    }
}

TEST(SettingsFormat, FailedReadChangesNothing)
{
    const PasswordSettings start{40, CASE_LOWER_ONLY, SYMBOLS_ONLY};
    PasswordSettings settings = start;
    const auto failing = [](std::span<std::uint8_t> buffer) -> std::optional<std::size_t> {
        // The failing read writes into the buffer before reporting failure, so the settings stay
        // unchanged only if ReadSettings discards the buffer.
        buffer[1] = 20;  // a partial read must not leak into the result
        return std::nullopt;
    };
    EXPECT_FALSE(ReadSettings(failing, settings));
    EXPECT_EQ(settings, start);
}

TEST(SettingsFormat, EncodeDefaultsIsTheDocumentedBytes)
{
    // Defaults encode as a zero first byte, length 8, case mode 2 and symbol mode 0.
    EXPECT_EQ(EncodeSettings({}), (SettingsBytes{0x00, 0x08, 0x02, 0x00}));
}

TEST(SettingsFormat, EveryStorableSettingRoundTrips)
{
    // This covers every storable combination: kMaxStoredLength lengths times three case modes
    // times three symbol modes.
    for (std::uint32_t length = 1; length <= kMaxStoredLength; ++length) {
        for (std::int32_t caseMode = 0; caseMode <= 2; ++caseMode) {
            for (std::int32_t symbolMode = 0; symbolMode <= 2; ++symbolMode) {
                const PasswordSettings settings{length, caseMode, symbolMode};
                const auto bytes = EncodeSettings(settings);
                ASSERT_TRUE(bytes) << length;
                EXPECT_EQ(DecodeSettings(*bytes).settings, settings);
            }
        }
    }
}

TEST(SettingsFormat, EncodeRefusesWhatTheBytesCannotHold)
{
    // 300 would come back as 44 and 256 as 0 if stored modulo 256.
    const PasswordSettings refused[] = {
        {0, 2, 0}, {256, 2, 0}, {300, 2, 0}, {65535, 2, 0}, {8, -1, 0}, {8, 3, 0}, {8, 2, 3},
    };
    for (const PasswordSettings& settings : refused) {
        EXPECT_FALSE(EncodeSettings(settings))
            << settings.length << " " << settings.caseMode << " " << settings.symbolMode;
    }
}

}  // namespace
}  // namespace tarvolin
