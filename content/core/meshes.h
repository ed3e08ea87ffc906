// Procedural meshes: primitives and the football ground (pitch markings, goal, net,
// stands, advertising boards, floodlights), all generated in code.
//
// Conventions, shared with the renderer:
// - World: left-handed, x right, y up, z forward (along the pitch towards the attacked
//   goal), two units per metre.
// - Winding: every triangle is counter-clockwise when seen from outside, in that
//   left-handed world. Because the world is left-handed, for a triangle (a, b, c) the
//   outward normal is the direction of cross(c - a, b - a) (the formula, not the picture).
//   Vertex normals are unit length and point outwards as well.
// - Texture coordinates address ImageData directly: (0, 0) is the first pixel of row 0
//   (the image's top-left) and v grows down the image. Values beyond 0..1 repeat.
// Every function is pure: no shared state, safe to call from any thread at once.
#pragma once

#include "base/pitch_geometry.h"
#include "platform/mesh_data.h"

namespace pl::content {

// Box centred at the origin with full extents `size`; 24 vertices, each face mapped 0..1.
MeshData Box(const Vector3& size);

// UV sphere centred at the origin: `segments` around y (at least 3), `rings` from pole to
// pole (at least 2). u follows SphereDirection's longitude, v runs 0 (top) to 1 (bottom).
MeshData Sphere(float radius, int segments = 32, int rings = 16);

// Capsule along y centred at the origin: `height` is the full length end to end (at least
// 2 * radius; a shorter one is a sphere), `capRings` latitude rings per half sphere.
MeshData Capsule(float radius, float height, int segments = 16, int capRings = 6);

// Cylinder along y centred at the origin with `segments` sides (at least 3); `caps` adds
// the two flat ends. u goes round the side, v from 0 at the top to 1 at the bottom.
MeshData Cylinder(float radius, float height, int segments = 16, bool caps = true);

// Flat grid in the xz plane centred at the origin facing +y: `size` (x, z) in units,
// `subdivisions` cells along each side (at least 1), UVs 0..uvTiling. u grows with x and
// v grows with z, so a texture's rows run across the plane's z direction.
MeshData PlaneGrid(const Vector2& size, int subdivisions, const Vector2& uvTiling);

// Unit direction from a sphere's centre for texture coordinate (u, v) of Sphere() and of
// the ball texture: longitude 2*pi*u measured from +z towards +x, v = 0 at +y.
Vector3 SphereDirection(float u, float v);

// Dimensions of the ground, in world units. Defaults are the game's pitch.
struct GroundLayout {
  float surfaceY = game::pitch::kSurfaceY;  // height of the grass
  float halfWidth = game::pitch::kHalfWidth;  // touchlines at x = +-halfWidth
  float halfLength = game::pitch::kHalfLength;  // goal lines at z = +-halfLength
  float lineWidth = 0.24f;       // painted line width, centred on each line
  float markingLift = 0.02f;     // markings float this far above the grass
  float goalMouthWidth = game::pitch::kGoalMouthWidth;  // inside width between the posts
  float goalMouthHeight = game::pitch::kGoalMouthHeight;  // from the grass to the underside of the crossbar
  float postThickness = 0.24f;   // diameter of posts and crossbar
  float goalDepth = 4.0f;        // how far the net reaches back at the grass
  float boardHeight = 1.8f;      // advertising boards
  float boardGapSide = 6.0f;     // boards beyond the touchlines
  float boardGapEnd = 11.0f;     // boards beyond the goal lines
  float standGapSide = 12.0f;    // the stands' front beyond the touchlines
  float standGapEnd = 17.0f;     // the stands' front beyond the goal lines
};

// How far back from the goal line the net's flat roof reaches before the back net slopes
// down to the ground at the goal's depth.
inline constexpr float kNetRoofDepth = 1.6f;

// True when every dimension is positive and the boards sit inside the stands and beyond
// the net.
bool IsValid(const GroundLayout& layout);

// Painted markings as flat quads facing +y at surfaceY + markingLift, in world
// coordinates: touchlines, goal lines, halfway line, centre circle and spot, both
// penalty and goal areas, penalty spots and arcs, and the corner arcs. The UVs mean
// nothing; drawn with a plain white material. An invalid layout falls back to defaults.
MeshData PitchMarkings(const GroundLayout& layout = {});

// The goal frame in the goal's own space: origin at the centre of the goal line on the
// grass, the mouth spans x, the posts rise along +y and the net side is +z (behind the
// goal). Round posts and crossbar (vertex colour white) plus back stanchions and a
// ground frame (light steel grey). Place it at (0, surfaceY, halfLength) for the
// attacked goal; turn it 180 degrees about y for the other end.
MeshData GoalFrame(const GroundLayout& layout = {});

// The net in the same space as GoalFrame: roof, sloping back and two sides, gridded in
// one-unit cells and double sided (each face also present with the opposite winding) so
// it shows from inside and outside. UVs are in world units: one texture repeat per unit.
MeshData GoalNet(const GroundLayout& layout = {});

// The stands' seating surfaces in world coordinates (two tiers along each touchline and
// behind each goal), for the crowd texture: u runs along a stand, one repeat per 80
// units; v runs from the top of a tier (small) down to its front, one repeat per eight
// rows of seats (2.4 units of slope each). Long faces are split every 16 units or less. Faces point up and towards the pitch.
MeshData StandSeating(const GroundLayout& layout = {});

// The stands' structure in world coordinates: front walls, the walkway between the
// tiers, back walls, end walls, roof and roof pillars, with vertex colours (greys and
// a dark roof); drawn with a plain white texture.
MeshData StandStructure(const GroundLayout& layout = {});

// Advertising boards around the pitch in world coordinates, for the board texture: the
// faces towards the pitch carry it with u running along the boards (one repeat per
// 16 * boardHeight units, matching the texture's 16:1 shape) and v from 0 at the top to
// 1 at the bottom; backs and tops are included.
MeshData AdBoards(const GroundLayout& layout = {});

// Four floodlight masts at the corners of the ground in world coordinates, each with a
// lamp frame facing the centre spot; vertex colours (grey steel).
MeshData FloodlightMasts(const GroundLayout& layout = {});

// The lamps themselves (a grid of small boxes on each lamp frame's front), for a bright
// unlit material.
MeshData FloodlightLamps(const GroundLayout& layout = {});

}  // namespace pl::content
