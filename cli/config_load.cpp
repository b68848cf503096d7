/*
 * Chooses which configuration file to read and reads it into layers: --no-config reads none,
 * --config names a file that must exist, and otherwise the user's file is read when there is one.
 * The result is nothing when no file applies, the layers when the file reads, or an exit status
 * after a diagnostic: failure for a file that cannot be read, usage for one whose text or options
 * are refused.
 */
#include "cli/config_load.h"

#include <cstdint>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "cli/config_messages.h"
#include "cli/diagnostic.h"
#include "cli/regular_file.h"
#include "cli/run_texts.h"
#include "persistence/config_file.h"

namespace tarvolin::cli {

namespace {

struct Place {
    std::filesystem::path path;
    std::string shown;   // UTF-8, as the messages name it
    bool named = false;  // by --config: then it must be there
};

std::optional<Place> ChoosePlace(const Options& commandLine,
                                 const std::optional<std::filesystem::path>& userPlace)
{
    if (commandLine.noConfig) {
        return std::nullopt;
    }
    if (commandLine.configFile) {
        const std::string& file = *commandLine.configFile;
        // The --config bytes are taken as UTF-8 for the path and shown exactly as given.
        return Place{std::filesystem::path(std::u8string(file.begin(), file.end())), file, true};
    }
    if (!userPlace) {
        return std::nullopt;
    }
    const std::u8string shown = userPlace->u8string();
    return Place{*userPlace, std::string(shown.begin(), shown.end()), false};
}

}  // namespace

std::variant<std::optional<ConfigLayers>, int> LoadConfig(
    const Options& commandLine, const std::optional<std::filesystem::path>& userPlace,
    std::ostream& err)
{
    const std::optional<Place> place = ChoosePlace(commandLine, userPlace);
    if (!place) {
        return std::nullopt;
    }
    // One byte past the limit tells a file that is too large.
    std::vector<std::uint8_t> bytes(kMaxConfigFileSize + 1);
    const FileStart start = ReadRegularFileStart(place->path, bytes);
    // A missing user file counts as having none; a missing file named by --config is an error.
    if (start.problem == FileProblem::NotFound && !place->named) {
        return std::nullopt;
    }
    if (start.problem != FileProblem::None) {
        err << Diagnostic(UnreadableConfigMessage(place->shown, Reason(start.problem)));
        return kExitFailure;
    }
    // Only the start.size bytes actually read are parsed.
    auto read =
        ReadConfig(std::string_view(reinterpret_cast<const char*>(bytes.data()), start.size));
    if (const auto* error = std::get_if<ConfigError>(&read)) {
        err << Diagnostic(At(place->shown, error->line, Message(*error)));
        return kExitUsage;
    }
    auto layers = ReadLayers(std::get<ConfigFile>(std::move(read)), place->shown);
    if (const auto* message = std::get_if<std::string>(&layers)) {
        err << Diagnostic(*message);
        return kExitUsage;
    }
    return std::optional<ConfigLayers>(std::get<ConfigLayers>(std::move(layers)));
}

}  // namespace tarvolin::cli
