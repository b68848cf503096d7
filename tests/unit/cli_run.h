#pragma once

// The command line run in-process, with what it printed split into lines,
// and the failures a test can hand it.

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <new>
#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <string_view>
#include <vector>

#include "cli/cli_app.h"
#include "cli/reader_aware_buffer.h"

namespace tarvolin::test {

// An allocation that fails in the middle of a run.
class ThrowingSource final : public RandomSource {
protected:
    bool Fill(std::span<std::uint8_t>) override { throw std::bad_alloc(); }
};

// Standard output that takes `room` bytes, then fails, as a full disk or a
// file size limit does: a write that does not fit is cut at the limit.
class FillingBuffer final : public cli::ReaderAwareBuffer {
public:
    explicit FillingBuffer(std::size_t room) : room_(room) {}
    bool ReaderGone() const override { return false; }
    std::uint64_t BytesWritten() const override { return taken_; }
    int WriteError() const override { return ENOSPC; }

protected:
    std::streamsize xsputn(const char*, std::streamsize size) override
    {
        const std::size_t fits = std::min(room_ - taken_, static_cast<std::size_t>(size));
        taken_ += fits;
        return static_cast<std::streamsize>(fits);
    }
    int_type overflow(int_type c) override
    {
        return xsputn(nullptr, 1) == 1 ? c : traits_type::eof();
    }

private:
    std::size_t room_;
    std::size_t taken_ = 0;
};

// The system source of a seeded run, which must never be read.
class UnusedSource final : public RandomSource {
protected:
    bool Fill(std::span<std::uint8_t>) override
    {
        ADD_FAILURE() << "a seeded run read the system source";
        return false;
    }
};

struct Outcome {
    int status;
    std::string out;
    std::string err;
    std::vector<std::string> lines;
};

// Standard output is captured unless `stdoutBuffer` stands in for it.
// The run has no user's configuration file unless `environment` names one.
inline Outcome RunCliWith(const std::vector<std::string>& args,
                          const cli::RandomSourceFactory& factory,
                          std::streambuf* stdoutBuffer = nullptr,
                          const cli::RunEnvironment& environment = {})
{
    std::ostringstream captured;
    std::ostream out(stdoutBuffer != nullptr ? stdoutBuffer : captured.rdbuf());
    std::ostringstream err;
    const std::vector<std::string_view> views(args.begin(), args.end());
    Outcome outcome{cli::Run(views, out, err, factory, environment), captured.str(), err.str(), {}};
    std::istringstream lines(outcome.out);
    for (std::string line; std::getline(lines, line);) {
        outcome.lines.push_back(line);
    }
    return outcome;
}

}  // namespace tarvolin::test
