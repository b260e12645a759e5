#ifndef SAMPLETITLE_TITLE_GARDEN_H
#define SAMPLETITLE_TITLE_GARDEN_H

// The garden of the title scene, in one palette: a fence with bushes and flowers
// along it, trees behind it, a doghouse with three full bowls, a ball, a bone, two
// clouds on the sky wall and paw-print trails that lead in along the visitors' runs.

#include "PlaceholderImageWriter.h"
#include "VarrowWriter/SkinnedModel.h"

#include <string>
#include <vector>

namespace title_garden {

// The palette's colours, in cell order.
std::vector<ContentWriters::Rgba> palette();

// The garden as one model, coloured from `palette()` in the texture of that name.
varrow_writer::skinned_model model(const std::string& texture);

} // namespace title_garden

#endif
