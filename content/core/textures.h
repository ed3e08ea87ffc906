// Procedural textures for the ground, the ball, the stands, the boards and the kits, all
// generated in code. Images are RGBA8 with row 0 at the top; texture coordinates address
// them directly (v = 0 is row 0). Every function is pure and deterministic (no clock, a
// local seeded generator), so it is safe to call from any thread at once.
#pragma once

#include "platform/image_data.h"
#include "platform/math.h"

#include <cstdint>

namespace pl::content {

// Number of pitch colours; index 0 is the classic green used on a fresh installation.
inline constexpr int kPitchColourCount = 7;

// Base colour of pitch colour `index` (0 classic green, 1 dark green, 2 blue-green,
// 3 lime, 4 olive, 5 blue, 6 autumn gold); out of range reads as 0. For swatches.
Color PitchColour(int index);

// Mown grass, size x size pixels (a power of two, clamped to 16..2048), tiling in both
// directions: one light and one dark mowing band, the bands alternating along v (rows),
// with fine blade noise and soft patches. `colourIndex` as in PitchColour.
ImageData GrassTexture(int colourIndex = 0, int size = 256);

// The ball: a classic black-and-white pattern of 12 pentagons and 20 hexagons with dark
// seams, as an equirectangular map (width x width/2, width clamped to 64..4096) for
// Sphere()'s UVs. Clamped vertically, repeating round the sphere.
ImageData BallTexture(int width = 512);

// Goal net: white cords with alpha on transparent, size x size pixels (clamped to
// 16..1024), four meshes across, tiling; one repeat per world unit on GoalNet().
ImageData NetTexture(int size = 64);

// A crowd in the stands: eight rows of seated figures in shirts of mixed colours, some
// with raised arms, tiling in both directions; width x height clamped to 64..4096.
// `seed` picks a different but equally plausible crowd.
ImageData CrowdTexture(int width = 512, int height = 256, std::uint32_t seed = 1);

// Advertising boards: a strip (width x width/16, width clamped to 256..4096) of bright
// panels with invented brand words and emblems, tiling horizontally, with a dark edge
// along the top and bottom. `variant` 0..3 changes the order and colours.
ImageData AdBoardTexture(int width = 1024, int variant = 0);

// Sky: a vertical gradient from deep blue at the zenith (row 0) to a pale hazy horizon
// (last row); 8 x height pixels (height clamped to 16..2048), clamped sampling.
ImageData SkyTexture(int height = 256);

// Soft round blob shadow: black with alpha falling from the centre to zero at the edge;
// size x size pixels (clamped to 8..1024), clamped sampling.
ImageData BlobShadowTexture(int size = 64);

// Pattern of a kit's shirt.
enum class KitPattern { Plain, Stripes, Hoops };

// A team's kit: body colour, second colour (stripes, hoops, collar and hem) and pattern.
struct KitStyle {
  Color primary{0.8f, 0.1f, 0.1f};
  Color secondary{1, 1, 1};
  KitPattern pattern = KitPattern::Plain;
};

// Number of ready-made kits returned by KitPreset.
inline constexpr int kKitPresetCount = 4;

// Ready-made kits: 0 red with white, 1 blue-and-white stripes, 2 yellow-and-black hoops,
// 3 green keeper's kit. Out of range reads as 0.
KitStyle KitPreset(int index);

// Shirt texture for players' torsos, size x size (clamped to 16..1024): the pattern
// repeating across u (stripes run down v, hoops across), a collar band at the top rows
// and a hem at the bottom rows in the second colour, and a faint knit texture.
ImageData KitTexture(const KitStyle& style, int size = 128);

}  // namespace pl::content
