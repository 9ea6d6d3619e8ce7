#include "render/jpeg.h"

#include <csetjmp>
#include <cstdio>  // jpeglib.h needs FILE and size_t declared first
#include <jpeglib.h>

namespace tarvol::render {
namespace {

// libjpeg reports trouble through these callbacks. Its defaults print to
// stderr and call exit(); ours jump back to DecodeInto and print nothing.
struct ErrorManager {
  jpeg_error_mgr base;
  std::jmp_buf jump;
};

[[noreturn]] void JumpBack(j_common_ptr cinfo) { std::longjmp(reinterpret_cast<ErrorManager*>(cinfo->err)->jump, 1); }

// Level -1 is a warning about damaged data; higher levels are trace output.
void OnMessage(j_common_ptr cinfo, int level) {
  if (level < 0) JumpBack(cinfo);
}

void Silent(j_common_ptr) {}

// Owns the decompressor so that it is destroyed on every way out, a jump back
// or an exception (an allocation of the pixels) alike. The struct starts out
// zeroed, which jpeg_destroy_decompress accepts even when creation failed.
class Decompressor {
 public:
  Decompressor() {
    jpeg_std_error(&errors_.base);
    errors_.base.error_exit = JumpBack;
    errors_.base.emit_message = OnMessage;
    errors_.base.output_message = Silent;
    cinfo_.err = &errors_.base;
  }
  ~Decompressor() { jpeg_destroy_decompress(&cinfo_); }
  Decompressor(const Decompressor&) = delete;
  Decompressor& operator=(const Decompressor&) = delete;

  jpeg_decompress_struct& cinfo() { return cinfo_; }
  std::jmp_buf& jump() { return errors_.jump; }

 private:
  ErrorManager errors_{};
  jpeg_decompress_struct cinfo_{};
};

// The only frame that setjmp returns into twice. A jump may leave libjpeg's
// C frames only, so nothing with a destructor lives here: the decompressor and
// the picture belong to the caller, and the scanline buffer to libjpeg's own
// pool. After a jump this frame reads none of its locals, so none need be
// volatile.
bool DecodeInto(Decompressor& decompressor, std::span<const unsigned char> bytes, Picture& picture) {
  jpeg_decompress_struct& cinfo = decompressor.cinfo();
  if (setjmp(decompressor.jump()) != 0) return false;

  jpeg_create_decompress(&cinfo);
  jpeg_mem_src(&cinfo, bytes.data(), static_cast<unsigned long>(bytes.size()));
  jpeg_read_header(&cinfo, TRUE);
  if (cinfo.image_width > static_cast<JDIMENSION>(kMaxJpegSide) ||
      cinfo.image_height > static_cast<JDIMENSION>(kMaxJpegSide)) {
    return false;
  }
  // libjpeg turns grey and YCbCr into RGB itself and refuses CMYK here.
  cinfo.out_color_space = JCS_RGB;
  jpeg_start_decompress(&cinfo);
  if (cinfo.output_components != 3) return false;

  const auto width = static_cast<int>(cinfo.output_width);
  const auto height = static_cast<int>(cinfo.output_height);
  picture.width = width;
  picture.height = height;
  picture.pixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);

  JSAMPARRAY row =
      (*cinfo.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&cinfo), JPOOL_IMAGE, cinfo.output_width * 3, 1);
  while (cinfo.output_scanline < cinfo.output_height) {
    const auto y = static_cast<std::size_t>(cinfo.output_scanline);
    if (jpeg_read_scanlines(&cinfo, row, 1) != 1) return false;
    Pixel* out = picture.pixels.data() + y * static_cast<std::size_t>(width);
    const JSAMPLE* in = row[0];
    for (int x = 0; x < width; ++x, in += 3) out[x] = Rgb(in[0], in[1], in[2]);
  }
  jpeg_finish_decompress(&cinfo);
  return true;
}

}  // namespace

std::optional<Picture> DecodeJpeg(std::span<const unsigned char> bytes) {
  Decompressor decompressor;
  Picture picture;
  if (!DecodeInto(decompressor, bytes, picture)) return std::nullopt;
  return picture;
}

}  // namespace tarvol::render
