// Writes the generated textures as PNG and the sounds as 16-bit WAV into a folder
// (default /tmp/pitchline-content), and prints each generator's time in milliseconds.
//   pl_content_dump [DIR [--spectrograms]]
#include "content/core/meshes.h"
#include "content/core/sounds.h"
#include "content/core/textures.h"
#include "preview_render.h"

#include <stb/stb_image_write.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

// Uses the steady clock, so a change of the system time cannot distort a measurement. The callable
// returns nothing; callers hand results out through captured references.
double Millis(const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Expects four bytes per pixel in tightly packed rows: the last argument is the row length in
// bytes, 4096 for an image 1024 wide.
void WritePng(const std::filesystem::path& path, const pl::ImageData& img) {
  stbi_write_png(path.c_str(), img.width, img.height, 4, img.rgba.data(), img.width * 4);
}

// Writes integers in the machine's own byte order, while WAV wants little-endian, so this needs a
// little-endian host. Field order and widths make up the format and must not change.
void WriteWav(const std::filesystem::path& path, const pl::SoundData& s) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  // Two bytes per sample value; the size goes into the header, so it has to be known before any
  // sample is written.
  const auto bytes = static_cast<std::uint32_t>(s.samples.size() * 2);
  out.write("RIFF", 4);
  // The RIFF size leaves out its own first 8 bytes: 4 for WAVE, 24 for the format chunk and 8 for
  // the data chunk's header make 36.
  u32(36 + bytes);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(static_cast<std::uint16_t>(s.channels));
  u32(static_cast<std::uint32_t>(s.sampleRate));
  u32(static_cast<std::uint32_t>(s.sampleRate * s.channels * 2));
  u16(static_cast<std::uint16_t>(s.channels * 2));
  u16(16);
  out.write("data", 4);
  u32(bytes);
  // Samples are expected within -1 to 1, as nothing clamps them. Going through the signed type
  // keeps negative values right: -0.5 becomes -16383 and is stored as the bit pattern 49153.
  for (float v : s.samples) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v * 32767.0f)));
}

// Spectrogram picture of a sound: time to the right, 0..11 kHz upwards, loudness as
// brightness (80 dB range), for checking rhythm and tone by eye.
pl::ImageData Spectrogram(const pl::SoundData& s) {
  constexpr int kWindow = 1024, kBins = 256;
  const int n = static_cast<int>(s.samples.size());
  // Limits the picture to about 1200 columns: 480000 samples give a step of 400 and 1198 columns.
  // Shorter sounds stop at a step of 128, so 44100 samples give 337 columns.
  const int hop = std::max(128, n / 1200);
  // A sound shorter than the window would give zero or fewer columns, so one is kept.
  const int frames = std::max(1, (n - kWindow) / hop + 1);
  pl::ImageData img(frames, kBins);
  std::vector<float> cosT(kWindow), sinT(kWindow), win(kWindow);
  // A Hann window, 0 at the edges and 1 in the middle, which keeps the cut ends of each slice from
  // smearing across the bins.
  for (int i = 0; i < kWindow; ++i) win[i] = 0.5f - 0.5f * std::cos(2 * 3.14159265f * i / kWindow);
  // A plain DFT with a sine and cosine for each sample of each bin, about 262000 steps per column.
  // That is slow for long sounds, which is why main makes these pictures only on request.
  for (int f = 0; f < frames; ++f) {
    for (int b = 0; b < kBins; ++b) {
      // Bin b covers 0..11 kHz in even steps: frequency index k of the window's DFT.
      const int k = b;  // 1024-point window: bin spacing 43 Hz, 256 bins = 11 kHz
      double re = 0, im = 0;
      // The second bound matters for a sound shorter than the window: the absent samples simply
      // count as zero.
      for (int i = 0; i < kWindow && f * hop + i < n; ++i) {
        const double a = 2 * 3.14159265358979 * k * i / kWindow;
        const double v = s.samples[f * hop + i] * win[i];
        re += v * std::cos(a);
        im -= v * std::sin(a);
      }
      // Dividing by a quarter of the window length puts a full-scale sine near 0 dB, as the window
      // halves the sum and the sine's energy is split between two mirrored bins. The tiny addend
      // keeps silence away from the logarithm of zero.
      const double db = 20 * std::log10(std::sqrt(re * re + im * im) / (kWindow / 4.0) + 1e-9);
      // Maps -80 dB to 0 and 0 dB to 255, so -40 dB gives 127. Clamping comes before the cast
      // because a value outside the byte's range must not reach it.
      const auto level = static_cast<std::uint8_t>(std::clamp((db + 80) / 80 * 255, 0.0, 255.0));
      // Image rows run downwards, so bin 0 goes to the bottom row, 255.
      std::uint8_t* p = img.pixel(f, kBins - 1 - b);
      p[0] = level;
      p[1] = static_cast<std::uint8_t>(level * 0.8);
      // Blue falls as the level rises: silence is pure blue and the loudest level is a warm 255,
      // 204, 128.
      p[2] = static_cast<std::uint8_t>(255 - level / 2);
      p[3] = 255;
    }
  }
  return img;
}

}  // namespace

// The flag is read only as the second argument, so asking for spectrograms means naming the folder
// as well.
int main(int argc, char** argv) {
  const std::filesystem::path dir = argc > 1 ? argv[1] : "/tmp/pitchline-content";
  const bool spectrograms = argc > 2 && std::string(argv[2]) == "--spectrograms";
  // Has to come before the first writer, since neither the PNG nor the WAV code creates folders.
  std::filesystem::create_directories(dir);
  using namespace pl::content;

  double textureMs = 0;
  auto texture = [&](const std::string& file, const std::function<pl::ImageData()>& make) {
    pl::ImageData img;
    // Only the generator runs inside the timer; encoding and writing the PNG come afterwards and
    // stay out of the total.
    const double ms = Millis([&] { img = make(); });
    textureMs += ms;
    std::printf("texture %-16s %4dx%-4d %7.2f ms\n", file.c_str(), img.width, img.height, ms);
    WritePng(dir / (file + ".png"), img);
  };
  for (int i = 0; i < kPitchColourCount; ++i) texture("grass" + std::to_string(i), [i] { return GrassTexture(i); });
  texture("ball", [] { return BallTexture(); });
  texture("net", [] { return NetTexture(); });
  texture("crowd", [] { return CrowdTexture(); });
  for (int v = 0; v < 4; ++v) texture("boards" + std::to_string(v), [v] { return AdBoardTexture(1024, v); });
  texture("sky", [] { return SkyTexture(); });
  texture("shadow", [] { return BlobShadowTexture(); });
  for (int k = 0; k < kKitPresetCount; ++k) texture("kit" + std::to_string(k), [k] { return KitTexture(KitPreset(k)); });
  std::printf("textures total %.2f ms\n", textureMs);

  double meshMs = 0;
  // Meshes leave no file of their own, just counts and times; they become visible in the preview
  // pictures.
  auto mesh = [&](const char* name, const std::function<pl::MeshData()>& make) {
    pl::MeshData m;
    const double ms = Millis([&] { m = make(); });
    meshMs += ms;
    std::printf("mesh    %-16s %6d verts %6d tris %7.2f ms\n", name, m.vertexCount(), m.triangleCount(), ms);
  };
  mesh("markings", [] { return PitchMarkings(); });
  mesh("goalFrame", [] { return GoalFrame(); });
  mesh("goalNet", [] { return GoalNet(); });
  mesh("standSeating", [] { return StandSeating(); });
  mesh("standStructure", [] { return StandStructure(); });
  mesh("adBoards", [] { return AdBoards(); });
  mesh("floodMasts", [] { return FloodlightMasts(); });
  mesh("floodLamps", [] { return FloodlightLamps(); });
  std::printf("meshes total %.2f ms\n", meshMs);

  double soundMs = 0;
  auto sound = [&](const std::function<pl::SoundData()>& make) {
    pl::SoundData snd;
    const double ms = Millis([&] { snd = make(); });
    soundMs += ms;
    std::printf("sound   %-16s %6.2f s %7.2f ms\n", snd.name.c_str(), snd.length(), ms);
    // The file takes its name from the sound itself, so two sounds with the same name would
    // overwrite each other.
    WriteWav(dir / (snd.name + ".wav"), snd);
    if (spectrograms) WritePng(dir / (snd.name + "_spectrum.png"), Spectrogram(snd));
  };
  for (auto make : {KickSound, BallLandSound, GoalCheerSound, FinishJingle, FailSting, ButtonClick, MenuMusic,
                    TrainingMusic, TournamentMusic})
    sound(make);
  std::printf("sounds total %.2f ms\n", soundMs);
  // Generates the sounds once more through the combined call and drops the result; only the time
  // is wanted, to set beside the total above.
  const double allMs = Millis([] { (void)AllSounds(); });
  std::printf("AllSounds() %.2f ms\n", allMs);
  // Two views of the whole ground through the preview rasterizer.
  const pl::ImageData grass = GrassTexture(0), crowd = CrowdTexture(), boards = AdBoardTexture(), net = NetTexture();
  const pl::ImageData ball = BallTexture(), sky = SkyTexture();
  // Both repeat factors divide by the same 21, so one repeat covers the same length in either
  // direction and the grass is not stretched.
  const pl::MeshData pitch = [] {
    pl::MeshData p;
    // The grass reaches beyond the lines to the stands; ten repeats along the pitch.
    p.Append(PlaneGrid({200, 300}, 96, {200.0f / 21, 300.0f / 21}), glm::translate(pl::Matrix4(1), pl::Vector3(0, -106.3f, 0)));
    return p;
  }();
  const pl::MeshData markings = PitchMarkings(), seats = StandSeating(), structure = StandStructure();
  const pl::MeshData adBoards = AdBoards(), masts = FloodlightMasts(), lamps = FloodlightLamps();
  pl::MeshData goals, nets;
  for (float s : {1.f, -1.f}) {
    // The rotation applies first, about the goal's own origin, and then the shift to its end of
    // the pitch. The goal at -105 is turned by half a circle, so the two face opposite ways.
    const pl::Matrix4 at = glm::translate(pl::Matrix4(1), pl::Vector3(0, -106.3f, s * 105)) *
                           glm::mat4_cast(glm::angleAxis(s > 0 ? 0.0f : 3.14159265f, pl::Vector3(0, 1, 0)));
    goals.Append(GoalFrame(), at);
    nets.Append(GoalNet(), at);
  }
  pl::MeshData ballMesh;
  // Lifting the centre by the radius of 0.22 rests the ball on the ground at -106.3. The centre at
  // -106.08 is also the second point of view_ball, so move both together.
  ballMesh.Append(Sphere(0.22f), glm::translate(pl::Matrix4(1), pl::Vector3(0, -106.3f + 0.22f, 83)));
  // Items point to the meshes and textures above instead of owning them, so those have to stay
  // alive and unmoved until the last view is rendered.
  const std::vector<pl::preview::Item> items = {
      {&pitch, &grass},     {&markings, nullptr},  {&seats, &crowd},  {&structure, nullptr}, {&adBoards, &boards, {1, 1, 1, 1}, false, true},
      {&masts, nullptr},    {&lamps, nullptr, {1.0f, 0.98f, 0.85f, 1}, false, true},       {&goals, nullptr},
      {&ballMesh, &ball},   {&nets, &net, {1, 1, 1, 1}, true},
  };
  const std::pair<const char*, pl::preview::View> views[] = {
      {"view_penalty", {{0, -103.5f, 78}, {0, -104.5f, 105}, 50}},
      {"view_wide", {{-20, -70, -40}, {0, -106, 40}, 60}},
      {"view_side", {{0, -98, 30}, {-80, -96, 10}, 60}},
      {"view_ball", {{0.9f, -104.9f, 81.6f}, {0, -106.08f, 83}, 40}},
  };
  for (const auto& entry : views) {
    // Named copies: lambdas may not capture structured bindings under every compiler.
    const char* file = entry.first;
    const pl::preview::View& view = entry.second;
    // Unlike the texture timings, this one includes encoding and writing the PNG.
    const double ms = Millis([&] { WritePng(dir / (std::string(file) + ".png"), pl::preview::Render(view, items, sky)); });
    std::printf("preview %-16s %7.2f ms\n", file, ms);
  }
  std::printf("written to %s\n", dir.c_str());
  return 0;
}
