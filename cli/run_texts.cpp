/*
 * Holds the texts shared by runs: the notes about --seed, usage errors, reasons for file problems,
 * strength figures, and the report of a failed write to standard output. Diagnostic wraps each
 * note or error before it is returned or written. OutputFailedAfter writes its report to err and
 * returns kExitFailure.
 */
#include "cli/run_texts.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "cli/cli_app.h"
#include "cli/diagnostic.h"
#include "cli/format.h"
#include "cli/language.h"
#include "cli/reader_aware_buffer.h"

namespace tarvolin::cli {

std::string SeedWarning()
{
    return Diagnostic(Translate(
        "Note: --seed gives a predictable sequence, for reproducing output. Never use it for "
        "secret passwords.\n"));
}

std::string SeedEntropyNote()
{
    return Diagnostic(Translate(
        "Note: these figures are the settings' distribution, not the seed's. --seed output is "
        "fixed by one of 2^24 seeds, so its entropy is at most 24 bits.\n"));
}

// A usage error, and the line that follows every one.
std::string UsageError(std::string_view message)
{
    return Diagnostic(message) + Translate("Try 'tarvolin --help' for more information.\n");
}

std::string Reason(FileProblem problem)
{
    switch (problem) {
    // None has no reason of its own and shares "read error" with ReadFailed.
    case FileProblem::None: break;
    case FileProblem::NotFound: return Translate("no such file");
    case FileProblem::AccessDenied: return Translate("permission denied");
    case FileProblem::NotRegular: return Translate("not a regular file");
    case FileProblem::LinkLoop: return Translate("too many levels of symbolic links");
    case FileProblem::ReadFailed: break;
    }
    return Translate("read error");
}

std::string BitsDown(double bits)
{
    char text[32];
    // Rounds down to hundredths: 12.349 bits becomes 1234.9, floored to 1234, and prints as
    // "12.34". The figure is never rounded up.
    std::snprintf(text, sizeof text, "%.2f", std::floor(bits * 100) / 100);
    return text;
}

std::string FormatStrength(const Strength& strength)
{
    // An entropy is never below nothing; the sums behind a law of one
    // password can still end a hair below zero, or at -0, which would print
    // as -0.00.
    char line[96];
    // std::max(0.0, -0.0) returns its first argument, so -0 also prints as 0.00.
    std::snprintf(line, sizeof line, "entropy: %.2f bits, min-entropy: %.2f bits\n",
                  std::max(0.0, strength.shannonBits), std::max(0.0, strength.minEntropyBits));
    return line;
}

int OutputFailedAfter(const std::ostream& out, std::ostream& err, std::uint64_t whole)
{
    // When the reader has gone, the run stops quietly: a failure status and no message.
    if (ReaderGone(out)) {
        return kExitFailure;
    }
    const int error = WriteError(out);
    // An errno of 0 means the buffer could not tell why the write failed.
    const std::string reason = error != 0 ? std::strerror(error) : Translate("unknown error");
    // whole counts finished passwords; with 0 the text leaves out the count.
    if (whole == 0) {
        err << Diagnostic(Format(Translate("Could not write to standard output: %1$s."), {reason}));
    } else {
        err << Diagnostic(Format(TranslatePlural("Could not write to standard output: %1$s; "
                                                 "stopped after writing %2$s whole password.",
                                                 "Could not write to standard output: %1$s; "
                                                 "stopped after writing %2$s whole passwords.",
                                                 whole),
                                 {reason, std::to_string(whole)}));
    }
    return kExitFailure;
}

}  // namespace tarvolin::cli
