// A configuration file's sections as layers of options, and its sites.
#pragma once

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "cli/option_layers.h"
#include "generator/sites/site_rules_reader.h"
#include "persistence/config_file.h"

namespace tarvolin::cli {

struct NamedLayer {
    std::string name;
    Layer layer;
};

struct ConfigLayers {
    std::string file;                  // as the messages name it
    Layer defaults;                    // [default]; empty without one
    std::vector<NamedLayer> profiles;  // [profile NAME], in the file's order
    std::vector<SiteRules> sites;      // [site HOST], the hosts normalised
    ConfigFile text;                   // as read, for --list-profiles
};

// The file checked as the command line checks its options: each key the
// long name of an option that a file may hold, each flag yes or no, each
// value one that its option takes, no two options of a section that
// conflict; each [site] names a host once and gives rules that read, and
// nothing else. A refusal is "FILE:LINE: what is wrong".
std::variant<ConfigLayers, std::string> ReadLayers(ConfigFile config, std::string_view file);

// The profile named, or null.
const Layer* FindProfile(const ConfigLayers& config, std::string_view name);

// The names of the file's profiles, in its order.
std::vector<std::string> ProfileNames(const ConfigLayers& config);

}  // namespace tarvolin::cli
