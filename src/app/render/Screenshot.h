#pragma once
// Reading the drawn frame back and saving it as PNG.
#include <cstdint>
#include <filesystem>
#include <vector>

namespace app {

struct Image {
  int width = 0, height = 0;
  std::vector<std::uint8_t> rgba;  ///< width × height × 4 bytes, top row first
};

/// Reads the back buffer of the default framebuffer (`width` × `height` pixels) into an opaque
/// RGBA image. Call after drawing and before presenting: the back buffer is undefined after a
/// swap. Needs gl::Load (GlRenderer does it); throws std::runtime_error otherwise.
Image CaptureFramebuffer(int width, int height);

/// Writes `image` as a PNG file at `path`, replacing it. Throws std::runtime_error naming the path
/// when the image is empty or the file cannot be written.
void WritePng(const Image& image, const std::filesystem::path& path);

}  // namespace app
