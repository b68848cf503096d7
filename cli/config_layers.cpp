/*
 * Turns a parsed configuration file into layers of options: each [default] or [profile] section
 * becomes a Layer of given options and options switched off, and each [site] section becomes a
 * host with its rules text. Each key is looked up as the long option of the same name, checked
 * against what a file may hold, and applied to a scratch Options so that its value passes the same
 * checks as on the command line. A section's options are then checked against each other for
 * conflicts. The first refusal ends the read and comes back as a message placed at the file and
 * line. FindProfile and ProfileNames answer questions about the finished layers.
 */
#include "cli/config_layers.h"

#include <algorithm>
#include <optional>

#include "cli/config_messages.h"
#include "cli/conflict_message.h"
#include "cli/format.h"
#include "cli/language.h"
#include "generator/rules/password_rules.h"

namespace tarvolin::cli {

namespace {

// A key's row, or the message for a key a file may not hold.
std::variant<const OptionDef*, std::string> KeyOption(std::string_view key)
{
    // Keys are long names without their dashes, so "length" is looked up as "--length"; a
    // suggestion strips the two dashes off again with substr(2).
    const std::string longName = "--" + std::string(key);
    const OptionDef* option = FindOption(longName);
    if (option == nullptr) {
        const OptionDef* nearest = NearestOption(longName);
        const std::string unknown = UnknownKeyMessage(key);
        return nearest ? Format(Translate("%1$s Did you mean %2$s?"),
                                {unknown, nearest->longName.substr(2)})
                       : unknown;
    }
    switch (option->inFile) {
    case InFile::Taken: return option;
    case InFile::CommandLineOnly: return CommandLineOnlyMessage(key);
    case InFile::MakesPredictable: return SeedInFileMessage();
    }
    // Reached only when inFile holds none of the three values above; the key is then treated as
    // command-line only.
    return CommandLineOnlyMessage(key);
}

// Nothing, or what is wrong with a rules text.
std::optional<std::string> RulesFault(std::string_view text)
{
    const auto read = ParsePasswordRules(text);
    if (const auto* error = std::get_if<RulesError>(&read)) {
        return RulesInFileMessage(*error);
    }
    return std::nullopt;
}

// One entry added to the layer, or the message for it (without its place).
std::optional<std::string> AddEntry(const ConfigEntry& entry, Options& checked, Layer& layer)
{
    auto found = KeyOption(entry.key);
    if (auto* message = std::get_if<std::string>(&found)) {
        return std::move(*message);
    }
    const OptionDef* option = std::get<const OptionDef*>(found);
    std::string_view value = entry.value;
    // A flag takes only "yes" or "no". "no" records the option as switched off in this layer
    // without applying it, and "yes" goes on with an empty value, as a flag has on the command
    // line.
    if (!option->TakesValue()) {
        if (value == "no") {
            layer.off.push_back(option);
            return std::nullopt;
        }
        if (value != "yes") {
            return InvalidValueMessage(value, entry.key, FlagValueClause());
        }
        value = {};
    }
    // The scratch Options only checks the value, with the file's key named in any message; the
    // layer keeps the value as written.
    if (auto refused = ApplyOption(checked, *option, value, entry.key)) {
        return refused;
    }
    // A rules value is parsed in full now, so a text that does not read is refused at its line
    // rather than at run time.
    if (option->longName == "--rules") {
        if (auto fault = RulesFault(value)) {
            return fault;
        }
    }
    layer.given.push_back({option, std::string(value), entry.line});
    return std::nullopt;
}

// The last line of the section among the options in conflict: the two
// named, and those that ask for the mode.
std::size_t ConflictLine(const Layer& layer, const Conflict& conflict)
{
    std::size_t line = 0;
    for (const GivenOption& g : layer.given) {
        if (g.option == conflict.option || g.option == conflict.other ||
            (conflict.other == nullptr && g.option->asks == conflict.mode)) {
            line = std::max(line, g.line);
        }
    }
    return line;
}

std::variant<Layer, std::string> SectionLayer(const ConfigSection& section, std::string_view file)
{
    Layer layer;
    Options checked;
    for (const ConfigEntry& entry : section.entries) {
        if (auto message = AddEntry(entry, checked, layer)) {
            return At(file, entry.line, *message);
        }
    }
    // Only this section's options are checked here, after every entry has passed, so a conflict
    // between two layers is not refused at this point.
    const Options options = OptionsOf(layer.given);
    if (const auto conflict = FindConflict(options)) {
        return At(file, ConflictLine(layer, *conflict), ConflictMessage(options, *conflict));
    }
    return layer;
}

// A [site] section's host and rules, or the message for it.
std::variant<SiteRules, std::string> SectionSite(const ConfigSection& section,
                                                 std::string_view file)
{
    Options host;
    // The section name goes through --site's own checks, which leave the normalised host in
    // host.site.
    if (auto refused = ApplyOption(host, *FindOption("--site"), section.name, "[site]")) {
        return At(file, section.line, *refused);
    }
    std::optional<std::string> rules;
    // "rules" is the only key a [site] section may hold; if it is given twice, the last value is
    // kept.
    for (const ConfigEntry& entry : section.entries) {
        if (entry.key != "rules") {
            return At(file, entry.line, SiteKeyMessage(entry.key));
        }
        if (auto fault = RulesFault(entry.value)) {
            return At(file, entry.line, *fault);
        }
        rules = entry.value;
    }
    if (!rules) {
        return At(file, section.line, SiteWithoutRulesMessage(*host.site));
    }
    return SiteRules{*host.site, *rules};
}

}  // namespace

std::variant<ConfigLayers, std::string> ReadLayers(ConfigFile config, std::string_view file)
{
    ConfigLayers layers;
    layers.file = std::string(file);
    std::vector<std::size_t> siteLines;
    for (const ConfigSection& section : config.sections) {
        if (section.kind == ConfigSectionKind::Site) {
            auto site = SectionSite(section, file);
            if (auto* message = std::get_if<std::string>(&site)) {
                return std::move(*message);
            }
            const std::string& host = std::get<SiteRules>(site).host;
            // Hosts written apart may be one once normalised.
            for (std::size_t i = 0; i < layers.sites.size(); ++i) {
                // siteLines runs in step with layers.sites, index for index, so a repeated host
                // can name the line of its first section.
                if (layers.sites[i].host == host) {
                    return At(file, section.line,
                              Message(ConfigError{ConfigFault::SiteTwice, section.line, host,
                                                  siteLines[i]}));
                }
            }
            layers.sites.push_back(std::get<SiteRules>(std::move(site)));
            siteLines.push_back(section.line);
            continue;
        }
        auto layer = SectionLayer(section, file);
        if (auto* message = std::get_if<std::string>(&layer)) {
            return std::move(*message);
        }
        // Were there a second [default] section, it would replace the first whole; profiles are
        // appended in file order.
        if (section.kind == ConfigSectionKind::Default) {
            layers.defaults = std::get<Layer>(std::move(layer));
        } else {
            layers.profiles.push_back({section.name, std::get<Layer>(std::move(layer))});
        }
    }
    // The parsed text is moved in only after the loop, which reads its sections by reference.
    layers.text = std::move(config);
    return layers;
}

const Layer* FindProfile(const ConfigLayers& config, std::string_view name)
{
    const auto found = std::find_if(config.profiles.begin(), config.profiles.end(),
                                    [&](const NamedLayer& p) { return p.name == name; });
    // The first profile of that name; the pointer points into `config` and lasts as long as it
    // does, unchanged.
    return found == config.profiles.end() ? nullptr : &found->layer;
}

std::vector<std::string> ProfileNames(const ConfigLayers& config)
{
    std::vector<std::string> names;
    for (const NamedLayer& profile : config.profiles) {
        names.push_back(profile.name);
    }
    return names;
}

}  // namespace tarvolin::cli
