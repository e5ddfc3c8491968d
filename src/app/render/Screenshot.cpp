/*
 * Copies the finished frame from GL into memory and encodes it as a PNG. CaptureFramebuffer turns
 * the bottom-up pixels into a top-down opaque Image, and WritePng checks that the buffer agrees
 * with the stated size before handing it to stb. The capture needs loaded GL functions and a frame
 * that is drawn but not yet swapped.
 */
#include "app/render/Screenshot.h"

#include <cstring>
#include <stdexcept>
#include <string>

#include <stb/stb_image_write.h>  // the implementation is in libstb

#include "app/render/GlFunctions.h"

namespace app {

Image CaptureFramebuffer(int width, int height) {
  if (!gl::IsLoaded()) throw std::runtime_error("CaptureFramebuffer: GL is not loaded; create the GlRenderer first");
  if (width <= 0 || height <= 0) {
    throw std::runtime_error("CaptureFramebuffer: the framebuffer is " + std::to_string(width) + " x " +
                             std::to_string(height) + " pixels; a minimised window has nothing to read");
  }
  Image image;
  image.width = width;
  image.height = height;
  // Four bytes per pixel with no padding between rows; widened before multiplying so that the
  // product is not computed in int.
  const std::size_t stride = static_cast<std::size_t>(width) * 4;
  std::vector<std::uint8_t> bottomUp(stride * static_cast<std::size_t>(height));
  gl::BindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  gl::ReadBuffer(GL_BACK);
  // Makes GL pack rows as tightly as `stride` assumes. An alignment of 8 set earlier would pad a
  // 3-pixel row from 12 to 16 bytes and write past the buffer.
  gl::PixelStorei(GL_PACK_ALIGNMENT, 1);
  gl::ReadPixels(0, 0, width, height, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
  // GL counts rows from the bottom; images count from the top.
  image.rgba.resize(bottomUp.size());
  // With a height of 3, image row 0 comes from GL row 2, row 1 from row 1 and row 2 from row 0.
  for (int row = 0; row < height; ++row) {
    std::memcpy(image.rgba.data() + static_cast<std::size_t>(row) * stride,
                bottomUp.data() + static_cast<std::size_t>(height - 1 - row) * stride, stride);
  }
  // Blending leaves the framebuffer's alpha below 1 in places; the screen shows it opaque.
  for (std::size_t i = 3; i < image.rgba.size(); i += 4) image.rgba[i] = 255;
  return image;
}

void WritePng(const Image& image, const std::filesystem::path& path) {
  const std::size_t expected = static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height) * 4;
  if (image.width <= 0 || image.height <= 0 || image.rgba.size() != expected) {
    throw std::runtime_error("WritePng: the image for '" + path.string() + "' is empty or its pixel data (" +
                             std::to_string(image.rgba.size()) + " bytes) does not match " +
                             std::to_string(image.width) + " x " + std::to_string(image.height));
  }
  // The last argument is the distance between rows in bytes, matching the tight packing checked
  // above; stb reports failure by returning 0.
  if (stbi_write_png(path.c_str(), image.width, image.height, 4, image.rgba.data(), image.width * 4) == 0) {
    throw std::runtime_error("WritePng: cannot write '" + path.string() +
                             "'; check that its folder exists and is writable");
  }
}

}  // namespace app
