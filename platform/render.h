// Rendering as the game sees it: cameras, materials, mesh renderers, the directional
// light and ambient light, line renderers, particle bursts, world-space text labels, the
// sky and per-frame render statistics.
//
// Screen positions are pixels with the origin at the bottom left, y up (as in
// platform/input.h); the screen size is Input::screenWidth() × Input::screenHeight().
// Components register with the renderer while they are enabled and their object is
// active; a destroyed component is forgotten at once.
#pragma once

#include "platform/image_data.h"
#include "platform/mesh_data.h"
#include "platform/engine.h"
#include "platform/math.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace pl {

// A half-line: origin and unit direction, in world units.
struct Ray {
  Vector3 origin{0, 0, 0};
  Vector3 direction{0, 0, 1};
  // The point `distance` units along the ray.
  Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

// ---------------------------------------------------------------------------------------
// Camera

// The tag that makes a camera the main camera.
inline constexpr const char* kMainCameraTag = "MainCamera";

// A perspective camera looking along its transform's forward (+z). The main camera is the
// enabled camera on an object tagged "MainCamera" (else the first enabled camera); the
// camera brain moves its transform and sets its field of view.
class Camera : public Component {
 public:
  // The main camera, or nullptr when there is none. Valid until the camera is disabled.
  static Camera* main();

  // Vertical field of view in degrees (clamped to [1, 179] when used).
  float fieldOfView = 60.f;
  // Distance of the near and far clip planes in world units (near > 0, far > near).
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.f;
  // Colour behind everything when no sky is drawn.
  Color backgroundColor = Color(0.19f, 0.30f, 0.47f);
  // Draw the sky behind the scene (see RenderSettings::sky).
  bool drawSky = true;

  // Screen size in pixels used by the conversions below (the window's, at least 1×1).
  int pixelWidth() const;
  int pixelHeight() const;
  // Width / height of the screen.
  float aspect() const;

  // World point at screen pixel (x, y) and `screen.z` world units in front of the camera
  // (measured along its forward).
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  // Ray through screen pixel (x, y) starting on the near clip plane, pointing away from
  // the camera; z is ignored.
  Ray ScreenPointToRay(const Vector3& screen) const;
  // Screen pixel (x, y) of a world point, z = its distance in front of the camera along
  // forward (negative when behind).
  Vector3 WorldToScreenPoint(const Vector3& world) const;

  // World to camera (left-handed view space, +z forward) and camera to clip matrices.
  Matrix4 worldToCameraMatrix() const;
  Matrix4 projectionMatrix() const;

  void OnEnable() override;
  void OnDisable() override;
};

// ---------------------------------------------------------------------------------------
// Materials and meshes

// How a material is drawn.
enum class BlendMode {
  Opaque,       // depth-written, lit
  Cutout,       // texels with alpha below 0.5 are discarded (nets, fences)
  Transparent,  // alpha blended after the opaque pass
};

// Surface look shared by every renderer that uses it (a value-type description held by
// std::shared_ptr). Changing a shared material changes every renderer that shares it.
class Material {
 public:
  Material() = default;
  explicit Material(std::string materialName) : name(std::move(materialName)) {}
  // A plain-colour material.
  static std::shared_ptr<Material> Create(std::string name, Color color);
  // A textured material (colour multiplies the texture).
  static std::shared_ptr<Material> Create(std::string name, std::shared_ptr<const ImageData> texture,
                                          Color color = Color());

  // Name for diagnostics ("ground").
  std::string name;
  // Multiplies the texture (white when there is none).
  Color color;
  // Main texture; nullptr draws the colour alone. Shared, never copied.
  std::shared_ptr<const ImageData> mainTexture;
  // Texture coordinates are uv × mainTextureScale + mainTextureOffset.
  Vector2 mainTextureOffset{0, 0};
  Vector2 mainTextureScale{1, 1};
  // Lit by the directional light and ambient light, or shown at full colour.
  bool lit = true;
  BlendMode blend = BlendMode::Opaque;
  // Draw back faces too (nets, flags, planes seen from below).
  bool doubleSided = false;
  // Adds to the lit colour (floodlight lamps, scoreboards); 0 by default.
  Color emission = Color(0, 0, 0, 0);

  // A new material with the same settings (and the same texture).
  std::shared_ptr<Material> Clone() const { return std::make_shared<Material>(*this); }
};

// Draws a mesh with a material at its object's transform.
class MeshRenderer : public Component {
 public:
  // The mesh drawn (shared, never copied). nullptr draws nothing.
  std::shared_ptr<const MeshData> mesh;
  // Radius in world units of the soft round shadow drawn on the pitch under this object
  // (players and the ball); 0 for none.
  float blobShadowRadius = 0.f;

  // The shared material (nullptr draws nothing). After material() this is the own copy.
  const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
  // Uses `m` as this renderer's material, shared with whoever else holds it.
  void SetSharedMaterial(std::shared_ptr<Material> m);
  // This renderer's own material: the first call copies the shared material (or creates a
  // white one) and uses the copy from then on; changes reach this renderer only.
  Material& material();
  // Uses `m` as this renderer's own material (no further copy is made by material()).
  void SetMaterial(std::shared_ptr<Material> m);
  // True once the renderer uses a material of its own.
  bool hasOwnMaterial() const { return ownMaterial_; }

  // Convenience: sets the mesh and the shared material.
  void Set(std::shared_ptr<const MeshData> m, std::shared_ptr<Material> mat) {
    mesh = std::move(m);
    SetSharedMaterial(std::move(mat));
  }

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::shared_ptr<Material> material_;
  bool ownMaterial_ = false;
};

// ---------------------------------------------------------------------------------------
// Light and scene-wide settings

// The scene's sun: a directional light shining along its transform's forward.
class Light : public Component {
 public:
  // The enabled light drawn by the renderer (the first enabled one), or nullptr.
  static Light* main();

  // Brightness multiplier of the direct light (0 turns it off).
  float intensity = 1.f;
  // Colour of the direct light.
  Color color = Color(1.f, 0.97f, 0.92f);

  void OnEnable() override;
  void OnDisable() override;
};

// The sky: a vertical gradient from the horizon to the zenith, the ground colour below
// the horizon; an optional texture (top row at the zenith) replaces the gradient.
struct Sky {
  Color zenith = Color::Bytes(58, 110, 190);
  Color horizon = Color::Bytes(176, 206, 236);
  Color ground = Color::Bytes(70, 80, 70);
  std::shared_ptr<const ImageData> texture;
};

// Scene-wide render settings; a scene builder sets them. Back to these defaults whenever
// a scene is unloaded, so every scene starts from the same look.
struct RenderSettings {
  // Light reaching every surface from all sides.
  Color ambientLight = Color(0.42f, 0.45f, 0.50f);
  Sky sky;
  // Distance fog towards the horizon colour: start and end in world units (end <= start
  // disables it).
  float fogStart = 0.f;
  float fogEnd = 0.f;
  // Height of the plane that receives blob shadows (the pitch surface) and their opacity.
  float shadowPlaneHeight = -106.3f;
  float shadowOpacity = 0.5f;
  // The settings in use (an engine service; lives for the program).
  static RenderSettings& Get();
};

// ---------------------------------------------------------------------------------------
// Lines, particles, labels

// A polyline drawn as a flat ribbon facing the camera, in world coordinates.
class LineRenderer : public Component {
 public:
  // Width in world units at the first and last point (linearly between).
  float startWidth = 0.3f;
  float endWidth = 0.3f;
  // Colour at the first and last point (multiplies the material's colour).
  Color startColor;
  Color endColor;
  // Material of the ribbon; nullptr draws an unlit plain ribbon.
  std::shared_ptr<Material> material;

  // Sets both widths.
  void SetWidth(float w) { startWidth = endWidth = w; }
  // Sets both colours.
  void SetColor(Color c) { startColor = endColor = c; }
  // Number of points; growing adds points at the origin, shrinking drops the last ones.
  int positionCount() const { return static_cast<int>(positions_.size()); }
  void SetPositionCount(int count);
  // Point `index`; out-of-range indices are ignored (Set) or give the origin (Get).
  void SetPosition(int index, const Vector3& p);
  Vector3 GetPosition(int index) const;
  // Replaces every point (and the count). Reuses the storage: no allocation once grown.
  void SetPositions(std::span<const Vector3> points);
  // Keeps room for `count` points, so that a line growing up to them allocates nothing.
  void ReservePositions(int count) { positions_.reserve(static_cast<std::size_t>(std::max(0, count))); }
  // The points, in order.
  const std::vector<Vector3>& positions() const { return positions_; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Vector3> positions_;
};

// Settings of a particle burst.
struct ParticleSettings {
  // Particles emitted by one Play().
  int burstCount = 24;
  // Seconds each particle lives.
  float lifetime = 1.2f;
  // Initial speed in world units per second, randomised by ± speedSpread.
  float startSpeed = 3.f;
  float speedSpread = 1.5f;
  // Half-angle in degrees of the emission cone around the object's up.
  float coneAngle = 70.f;
  // Size in world units at birth and at death.
  float startSize = 0.35f;
  float endSize = 0.9f;
  // Colour at birth; alpha falls to 0 over the lifetime when fade is set.
  Color color = Color(0.55f, 0.47f, 0.36f, 0.8f);
  bool fade = true;
  // Downward acceleration in world units per second² (dust falls slowly).
  float gravity = 2.f;
  // Velocity lost per second (0 keeps it).
  float drag = 1.5f;
};

// A burst of soft round particles (dust where the ball lands). Particles are simulated
// on game time and drawn as camera-facing quads.
class ParticleSystem : public Component {
 public:
  ParticleSettings settings;
  // True: the live particles are kept (and simulated) but not drawn, as while the picture
  // shows another moment.
  bool hidden = false;
  // Emits one burst at the object's position (adds to particles still alive).
  void Play();
  // Removes every live particle.
  void Stop();
  // True while particles are alive.
  bool isPlaying() const { return !particles_.empty(); }
  // Live particles.
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Advances the particles by `dt` game seconds (called by the renderer each frame).
  void Simulate(float dt);

  struct Particle {
    Vector3 position;
    Vector3 velocity;
    float age = 0;
  };
  // Live particles (for drawing).
  const std::vector<Particle>& particles() const { return particles_; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  std::vector<Particle> particles_;
  std::uint32_t seed_ = 0x9e3779b9u;  // own generator: bursts never disturb Random
};

// A line of text in the world that always faces the camera (names over players, board
// captions). Drawn unlit with a transparent background.
class TextLabel : public Component {
 public:
  // The text (UTF-8); empty draws nothing.
  std::string text;
  // Height of a line in world units.
  float height = 1.f;
  Color color;
  // Offset from the object's position in world units (above a head, say).
  Vector3 offset{0, 0, 0};
  // Font size in pixels used to rasterise the text (sharper when larger).
  int pixelSize = 48;

  void OnEnable() override;
  void OnDisable() override;
};

// ---------------------------------------------------------------------------------------
// Statistics

// What the renderer drew in the last completed frame (all zero for the null renderer).
struct RenderStats {
  int batches = 0;        // draw calls
  int setPassCalls = 0;   // shader program changes
  int vertices = 0;       // vertices submitted (instances counted)
  int triangles = 0;      // triangles submitted (instances counted)
  int instancedBatches = 0;
  float renderScale = 1.f;  // of the 3D image against the window (the UI is always whole)
  int samples = 0;          // multisamples per pixel of the 3D image (0: none)
  // The counts of the last completed frame.
  static const RenderStats& LastFrame();
};

// ---------------------------------------------------------------------------------------
// Drawing quality

// How the 3D image is drawn. High: multisampled at full size. Low: one sample per pixel
// at full size. Auto: measures each frame's work in a window and adapts, turning
// multisampling off and then drawing the 3D image smaller (down to 0.6 of the window,
// scaled up when shown) while frames run long, and back up when there is room; a
// software rasteriser starts it at low. The UI is always drawn at the window's size.
enum class QualityLevel { Auto, Low, High };

struct RenderQuality {
  // The level in use (an engine service; lives for the program). Setting it takes
  // effect from the next frame drawn.
  static QualityLevel level();
  static void SetLevel(QualityLevel level);
  // The word of a level ("auto", "low", "high") and back; nullopt for an unknown word.
  static const char* Word(QualityLevel level);
  static std::optional<QualityLevel> FromWord(std::string_view word);
};

// Reads one render statistic by name each frame: "SetPass Calls Count", "Batches Count"
// (or "Draw Calls Count"), "Vertices Count", "Triangles Count". A recorder of an unknown
// name is not valid. Cheap to copy; holds no engine object.
class RenderStatRecorder {
 public:
  RenderStatRecorder() = default;
  // Starts recording the named statistic.
  static RenderStatRecorder StartNew(std::string_view statName);
  // Known name and not released.
  bool valid() const { return stat_ != Stat::None; }
  // The statistic's total in the last completed frame (0 when not valid).
  long long lastValue() const;
  // Stops recording; the recorder becomes invalid.
  void Release() { stat_ = Stat::None; }

 private:
  enum class Stat { None, SetPass, Batches, Vertices, Triangles };
  Stat stat_ = Stat::None;
};

}  // namespace pl
