// The generator the looks draw from: random faces, hair, clothes and
// textures, and the tav maker's random choices. Unseeded it is the C
// library's, as random as a played game's looks should be; a repeatable run
// seeds it, and then it is a generator of its own, so that the run's looks
// repeat and their draws leave the C library's generator, which the
// simulation draws from too, where it was.
#pragma once

namespace Appearance
{

// From here on the looks draw from their own generator, started at `seed`.
void SeedLooksRand(unsigned int seed);
// Back to the C library's generator.
void UnseedLooksRand();
// A draw in 0 .. 2^31 - 1, as the C library's on the host.
int LooksRand();

} // namespace Appearance
