/*
 * Merges option layers in order. AddLayer edits the options gathered so far before appending the
 * layer's own. The mode a list asks for is the highest `asks` among its options, starting from
 * Classic. Earlier options are dropped in a fixed order: first those the layer names again, then
 * other size choosers, then those pulling to a mode the layer refuses, and last those outside the
 * resulting mode. The final step leaves only options that the combined mode allows, so the later
 * layer is never refused because of an earlier one.
 */
#include "cli/option_layers.h"

#include <algorithm>

namespace tarvolin::cli {

namespace {

// The mode the options ask for, as ModeOf decides it.
Mode AskedMode(std::span<const GivenOption> given)
{
    Mode mode = Mode::Classic;
    for (const GivenOption& g : given) {
        // Modes are ordered by their enumerators, so a later one outranks an earlier one; options
        // that ask for nothing leave the mode as it is.
        mode = g.option->asks ? std::max(mode, *g.option->asks) : mode;
    }
    return mode;
}

// Whether every option of the layer may be given in `mode` and none asks for
// a later one.
bool Admits(const Layer& layer, Mode mode)
{
    return std::all_of(layer.given.begin(), layer.given.end(), [&](const GivenOption& g) {
        return g.option->modes.Has(mode) && (!g.option->asks || *g.option->asks <= mode);
    });
}

bool Gives(const Layer& layer, const OptionDef* option)
{
    const auto same = [&](const GivenOption& g) { return g.option == option; };
    return std::any_of(layer.given.begin(), layer.given.end(), same) ||
           std::find(layer.off.begin(), layer.off.end(), option) != layer.off.end();
}

template <class Drop>
void DropIf(std::vector<GivenOption>& given, Drop drop)
{
    given.erase(std::remove_if(given.begin(), given.end(), drop), given.end());
}

// The earlier options that `layer` leaves standing, then the layer's own.
void AddLayer(std::vector<GivenOption>& given, const Layer& layer)
{
    // Matching is by OptionDef pointer, so every earlier occurrence of an option the layer gives
    // or sets off is removed. This includes occurrences that would otherwise add up, such as
    // repeated -x.
    DropIf(given, [&](const GivenOption& g) { return Gives(layer, g.option); });
    const bool choosesSize =
        std::any_of(layer.given.begin(), layer.given.end(),
                    [](const GivenOption& g) { return g.option->choosesSize; });
    if (choosesSize) {
        DropIf(given, [](const GivenOption& g) { return g.option->choosesSize; });
    }
    std::vector<GivenOption> all = given;
    all.insert(all.end(), layer.given.begin(), layer.given.end());
    // The earlier options raise the mode beyond what the layer's own options may be given in.
    // Those whose asked mode the layer refuses are dropped, and the combined list is rebuilt.
    if (!Admits(layer, AskedMode(all))) {
        DropIf(given, [&](const GivenOption& g) {
            return g.option->asks && !Admits(layer, *g.option->asks);
        });
        all = given;
        all.insert(all.end(), layer.given.begin(), layer.given.end());
    }
    const Mode mode = AskedMode(all);
    // Whatever earlier option cannot be given in the mode now asked for is dropped as well. The
    // layer's own options are appended after this, unchanged and in their order.
    DropIf(given, [&](const GivenOption& g) { return !g.option->modes.Has(mode); });
    given.insert(given.end(), layer.given.begin(), layer.given.end());
}

}  // namespace

std::vector<GivenOption> Layered(std::span<const Layer> layers)
{
    std::vector<GivenOption> given;
    for (const Layer& layer : layers) {
        AddLayer(given, layer);
    }
    return given;
}

}  // namespace tarvolin::cli
