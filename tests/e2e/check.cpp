// Check counting and output. Output is UTF-8 on stdout, written in whole
// lines, so ctest's log stays readable next to Wine's own messages.
#include <cstdarg>
#include <cstdio>

#include "tests/e2e/e2e.h"

namespace e2e {
namespace {

// These are the totals read back by ChecksRun, ChecksFailed and ChecksSkipped. g_context holds one
// prefix per live Context, innermost last.
int g_run = 0;
int g_failed = 0;
int g_skipped = 0;
std::vector<std::string> g_context;

// The first vsnprintf measures the text on a copy, because a va_list can be traversed only once.
// The second formats into a buffer one byte longer for the terminator, which is then dropped. An
// empty result or an encoding error gives an empty string.
std::string Format(const char* format, va_list args)
{
    va_list copy;
    va_copy(copy, args);
    const int size = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    if (size <= 0) {
        return {};
    }
    std::string text(static_cast<size_t>(size) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.resize(static_cast<size_t>(size));
    return text;
}

// Keeps what follows the last '/' or '\\', so __FILE__ prints as a bare file name in either path
// style.
const char* BaseName(const char* path)
{
    const char* base = path;
    for (const char* p = path; *p; ++p) {
        if (*p == '/' || *p == '\\') {
            base = p + 1;
        }
    }
    return base;
}

// Adds a newline only when one is missing and flushes at once, so each line is in the log before
// the test goes on.
void Emit(const std::string& line)
{
    std::string text = line;
    if (text.empty() || text.back() != '\n') {
        text += '\n';
    }
    std::fwrite(text.data(), 1, text.size(), stdout);
    std::fflush(stdout);
}

// Nested contexts "row 3" and "col 2" give "row 3: col 2: ".
std::string ContextPrefix()
{
    std::string prefix;
    for (const auto& part : g_context) {
        prefix += part;
        prefix += ": ";
    }
    return prefix;
}

// One located line: "file:line: <label>: <context><message>".
void EmitAt(const char* file, int line, const char* label, const char* format, va_list args)
{
    char where[300];
    std::snprintf(where, sizeof where, "%s:%d: %s: ", BaseName(file), line, label);
    Emit(where + ContextPrefix() + Format(format, args));
}

}  // namespace

void Check(const char* file, int line, bool condition, const char* format, ...)
{
    // A passing check is counted but prints nothing.
    ++g_run;
    if (condition) {
        return;
    }
    ++g_failed;
    va_list args;
    va_start(args, format);
    EmitAt(file, line, "Test failed", format, args);
    va_end(args);
}

void Skip(const char* file, int line, const char* format, ...)
{
    ++g_skipped;
    va_list args;
    va_start(args, format);
    EmitAt(file, line, "Tests skipped", format, args);
    va_end(args);
}

void Trace(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const std::string message = Format(format, args);
    va_end(args);
    Emit(ContextPrefix() + message);
}

int ChecksRun()
{
    return g_run;
}
int ChecksFailed()
{
    return g_failed;
}
int ChecksSkipped()
{
    return g_skipped;
}

Context::Context(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    g_context.push_back(Format(format, args));
    va_end(args);
}

Context::~Context()
{
    // Pops the prefix this object pushed, which holds as long as contexts are scoped objects
    // ending in reverse order.
    g_context.pop_back();
}

// Calls WideCharToMultiByte twice, first for the byte count and then to convert into a string of
// that size.
std::string U8(std::wstring_view text)
{
    if (text.empty()) {
        return {};
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size,
                        nullptr, nullptr);
    return out;
}

std::string Quote(std::wstring_view text)
{
    std::wstring shown = L"\"";
    for (wchar_t c : text) {
        switch (c) {
        case L'\n': shown += L"\\n"; break;
        case L'\r': shown += L"\\r"; break;
        case L'\t': shown += L"\\t"; break;
        case L'"': shown += L"\\\""; break;
        default:
            // Other characters below 0x20 print as \x and two hex digits, e.g. 0x01 as \x01.
            if (c < 0x20) {
                wchar_t escaped[8];
                std::swprintf(escaped, 8, L"\\x%02x", static_cast<unsigned>(c));
                shown += escaped;
            } else {
                shown += c;
            }
        }
    }
    shown += L'"';
    // Long texts (a 65535-character password) would drown the log.
    if (shown.size() > 200) {
        // A 250-character result keeps its first 96 and last 96 characters, quotes included,
        // around an ellipsis: 193 in all.
        shown = shown.substr(0, 96) + L"…" + shown.substr(shown.size() - 96);
    }
    return U8(shown);
}

std::string HexBytes(const std::vector<std::uint8_t>& bytes)
{
    if (bytes.empty()) {
        return "(empty)";
    }
    std::string out;
    char byte[4];
    for (auto b : bytes) {
        // Each byte prints as two lowercase hex digits, separated by single spaces.
        std::snprintf(byte, sizeof byte, "%02x", b);
        if (!out.empty()) {
            out += ' ';
        }
        out += byte;
    }
    return out;
}

}  // namespace e2e
