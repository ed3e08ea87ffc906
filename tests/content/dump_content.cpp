// Writes the generated textures as PNG and the sounds as 16-bit WAV into a folder
// (default /tmp/pitchline-content), and prints each generator's time in milliseconds.
//   pl_content_dump [DIR]
#include "content/core/meshes.h"
#include "content/core/sounds.h"
#include "content/core/textures.h"

#include <stb/stb_image_write.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

double Millis(const std::function<void()>& f) {
  const auto t0 = std::chrono::steady_clock::now();
  f();
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

void WritePng(const std::filesystem::path& path, const pl::ImageData& img) {
  stbi_write_png(path.c_str(), img.width, img.height, 4, img.rgba.data(), img.width * 4);
}

void WriteWav(const std::filesystem::path& path, const pl::SoundData& s) {
  std::ofstream out(path, std::ios::binary);
  auto u32 = [&](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  const auto bytes = static_cast<std::uint32_t>(s.samples.size() * 2);
  out.write("RIFF", 4);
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
  for (float v : s.samples) u16(static_cast<std::uint16_t>(static_cast<std::int16_t>(v * 32767.0f)));
}

}  // namespace

int main(int argc, char** argv) {
  const std::filesystem::path dir = argc > 1 ? argv[1] : "/tmp/pitchline-content";
  std::filesystem::create_directories(dir);
  using namespace pl::content;

  double textureMs = 0;
  auto texture = [&](const std::string& file, const std::function<pl::ImageData()>& make) {
    pl::ImageData img;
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
    WriteWav(dir / (snd.name + ".wav"), snd);
  };
  for (auto make : {KickSound, BallLandSound, GoalCheerSound, FinishJingle, FailSting, ButtonClick, MenuMusic,
                    TrainingMusic, TournamentMusic})
    sound(make);
  std::printf("sounds total %.2f ms\n", soundMs);
  const double allMs = Millis([] { (void)AllSounds(); });
  std::printf("AllSounds() %.2f ms\n", allMs);
  std::printf("written to %s\n", dir.c_str());
  return 0;
}
