// The configuration file as the command line reads it, on any bytes: the
// reader, then the layers and sites. Oracles: an accepted file's sections
// are each free of conflicts, and so is every profile laid over [default]
// and then under a command line of one option a file may hold; its sites are
// normal hosts with rules that read; a refusal names the file and a line it
// has, and ends as one line.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "cli/config_layers.h"
#include "cli/option_layers.h"
#include "cli/options.h"
#include "generator/rules/password_rules.h"
#include "generator/sites/host_name.h"
#include "persistence/config_file.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using namespace tarvolin;
using namespace tarvolin::cli;

constexpr std::string_view kFile = "F";

void Check(bool holds, const char* what)
{
    fuzz::Check(holds, "config_layers", what);
}

bool FreeOfConflicts(const std::vector<GivenOption>& given)
{
    return !FindConflict(OptionsOf(given)).has_value();
}

// A command line of one flag a file may hold, the last layer of a run.
std::vector<Layer> CommandLines()
{
    std::vector<Layer> lines;
    for (const OptionDef& option : OptionTable()) {
        if (option.inFile == InFile::Taken && !option.TakesValue()) {
            lines.push_back({{{&option, "", 0}}, {}});
        }
    }
    return lines;
}

void CheckLayers(const ConfigLayers& layers)
{
    static const std::vector<Layer> commandLines = CommandLines();
    Check(FreeOfConflicts(layers.defaults.given), "[default] is free of conflicts");
    for (const NamedLayer& profile : layers.profiles) {
        Check(FreeOfConflicts(profile.layer.given), "a profile is free of conflicts");
        Check(FreeOfConflicts(Layered(std::vector{layers.defaults, profile.layer})),
              "a profile over [default] is free of conflicts");
        for (const Layer& line : commandLines) {
            Check(FreeOfConflicts(Layered(std::vector{layers.defaults, profile.layer, line})),
                  "a command line over a profile is free of conflicts");
        }
    }
    for (const SiteRules& site : layers.sites) {
        Check(IsNormalHost(site.host), "a site's host is normal");
        Check(std::holds_alternative<PasswordRules>(ParsePasswordRules(site.rules)),
              "a site's rules read");
    }
}

void CheckRefusal(const std::string& message, std::size_t lines)
{
    Check(message.starts_with(std::string(kFile) + ":"), "a refusal names the file");
    Check(message.find('\n') == std::string::npos, "a refusal is one line");
    const std::size_t digits = message.find_first_not_of("0123456789", kFile.size() + 1);
    const std::string number = message.substr(kFile.size() + 1, digits - kFile.size() - 1);
    Check(!number.empty() && std::stoull(number) >= 1 && std::stoull(number) <= lines,
          "a refusal names a line the file has");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    auto read = ReadConfig(text);
    auto* file = std::get_if<ConfigFile>(&read);
    if (file == nullptr) {
        return 0;
    }
    std::size_t lines = text.empty() || text.back() == '\n' ? 0 : 1;
    for (const char c : text) {
        lines += c == '\n';
    }
    const auto layers = ReadLayers(std::move(*file), kFile);
    if (const auto* accepted = std::get_if<ConfigLayers>(&layers)) {
        CheckLayers(*accepted);
    } else {
        CheckRefusal(std::get<std::string>(layers), lines);
    }
    return 0;
}
