#include "cli/profile_list.h"

#include <string>
#include <string_view>

#include "cli/cli_app.h"
#include "cli/run_texts.h"

namespace tarvolin::cli {

namespace {

// A value as a file must write it to read it back: quoted when it is empty,
// begins or ends with a blank, or begins with a quote.
std::string Written(std::string_view value)
{
    const bool quoted = value.empty() || value.front() == ' ' || value.front() == '\t' ||
                        value.back() == ' ' || value.back() == '\t' || value.front() == '"';
    if (!quoted) {
        return std::string(value);
    }
    // Appended piece by piece: GCC 12 warns falsely (-Wrestrict) where a
    // literal is added to a temporary string.
    std::string written(1, '"');
    return written.append(value).append(1, '"');
}

}  // namespace

int ListProfiles(const std::optional<ConfigLayers>& config, std::ostream& out, std::ostream& err)
{
    if (config) {
        bool first = true;
        for (const ConfigSection& section : config->text.sections) {
            if (section.kind != ConfigSectionKind::Profile) {
                continue;
            }
            out << (first ? "" : "\n") << "[profile " << section.name << "]\n";
            for (const ConfigEntry& entry : section.entries) {
                out << entry.key << " = " << Written(entry.value) << '\n';
            }
            first = false;
        }
    }
    return out.flush() ? kExitOk : OutputFailedAfter(out, err, 0);
}

}  // namespace tarvolin::cli
