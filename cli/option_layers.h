// Options given in layers: the configuration file's [default], a profile,
// then the command line.
#pragma once

#include <span>
#include <vector>

#include "cli/options.h"

namespace tarvolin::cli {

// The options of one layer, free of conflicts among themselves.
struct Layer {
    std::vector<GivenOption> given;     // in the order given
    std::vector<const OptionDef*> off;  // flags set to "no": they undo an earlier "yes"
};

// The layers put together as if typed one after another, each later one
// winning: an option a layer gives, or sets off, drops the earlier layers'
// values of it, even of one that adds up (repeats within one layer still add
// up); an option that chooses the size drops the earlier ones that chose it;
// and of the earlier options, those that ask for a mode the layer cannot be
// given in, and then those that cannot be given in the mode now asked for,
// are dropped. So an earlier layer never makes a later one a usage error.
std::vector<GivenOption> Layered(std::span<const Layer> layers);

}  // namespace tarvolin::cli
