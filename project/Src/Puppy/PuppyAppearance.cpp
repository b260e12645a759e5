// Skin, eyes, shirt, hat, glasses and the ear rules: declared steps of the puppy that
// do nothing yet.

#include "Puppy/Puppy.h"

namespace Tolvane {

void Puppy::setSkinTexture(TexturePtr)
{
}

void Puppy::setEyesTexture(TexturePtr)
{
}

void Puppy::setShirt(TexturePtr)
{
}

void Puppy::setHat(SpatialPtr)
{
}

void Puppy::setGlasses(SpatialPtr)
{
}

void Puppy::changeEars(SpatialPtr)
{
}

void Puppy::setEyeUVs()
{
}

} // namespace Tolvane
