/*
 * Turns PNG and JPEG bytes into grids of Color32 and back, flipping rows between the files'
 * top-down order and the grids' bottom-up order. Decode picks a decoder by the leading bytes. Both
 * decoders fill a local vector and move it into `out` only after the library has succeeded, so a
 * failed call leaves `out` as it was and puts a reason in `error`. JPEG work is split in two:
 * inner functions hold the libjpeg structures and the jump target, while their callers own the
 * vectors. The encoders report failure as an empty vector, and EncodePngRows is the one that takes
 * rows already top-down.
 */
#include "engine/image/ImageCodec.hpp"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include <png.h>
// jpeglib.h needs the standard C types declared first.
#include <jpeglib.h>
#include <jerror.h>

namespace Engine {

bool ImageCodec::IsPng(std::span<const std::uint8_t> bytes) {
    static const std::uint8_t signature[8] = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    // The length test comes first so that memcmp stays inside the data.
    return bytes.size() >= 8 && std::memcmp(bytes.data(), signature, 8) == 0;
}

bool ImageCodec::IsJpeg(std::span<const std::uint8_t> bytes) {
    return bytes.size() >= 3 && bytes[0] == 0xFF && bytes[1] == 0xD8 && bytes[2] == 0xFF;
}

bool ImageCodec::Decode(std::span<const std::uint8_t> bytes, Image& out, std::string& error) {
    if (bytes.empty()) {
        error = "no image data";
        return false;
    }
    // The signatures exclude each other (0x89 against 0xFF in the first byte), so the order of
    // these two tests does not matter.
    if (IsPng(bytes)) return DecodePng(bytes, out, error);
    if (IsJpeg(bytes)) return DecodeJpeg(bytes, out, error);
    error = "not a PNG or JPEG image";
    return false;
}

// ---- PNG (libpng's simplified interface keeps its longjmp inside the library) --------------

bool ImageCodec::DecodePng(std::span<const std::uint8_t> bytes, Image& out, std::string& error) {
    png_image image;
    // libpng requires the structure to be zeroed and its version set before the first call. Its
    // message buffer also lives in there, which is where the error texts below come from.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = std::string("broken PNG: ") + image.message;
        png_image_free(&image);
        return false;
    }
    // The sizes come from the file, so they are checked before the pixel vector is sized by them.
    // The product is taken in 64 bits because 65536 x 65536 would wrap to 0 in 32. A picture of
    // 8192 x 8192 is exactly MAX_PIXELS and passes.
    if (image.width == 0 || image.height == 0 ||
        static_cast<long long>(image.width) * static_cast<long long>(image.height) > MAX_PIXELS) {
        error = "PNG too large: " + std::to_string(image.width) + " x " + std::to_string(image.height);
        png_image_free(&image);
        return false;
    }
    // Whatever the file holds (palette, grey, 16 bits), libpng converts it to four 8-bit channels.
    // Writing straight into the vector relies on Color32 being four bytes in the order r, g, b, a.
    image.format = PNG_FORMAT_RGBA;
    std::vector<Color32> pixels(static_cast<std::size_t>(image.width) * image.height);
    auto* buffer = reinterpret_cast<png_bytep>(pixels.data());
    // A negative stride starts at the last row: the file's top row lands at the top (y max).
    png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    // This call releases libpng's own state, so the success path needs no png_image_free.
    if (!png_image_finish_read(&image, nullptr, buffer, stride, nullptr)) {
        error = std::string("broken PNG: ") + image.message;
        png_image_free(&image);
        return false;
    }
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.pixels = std::move(pixels);
    return true;
}

std::vector<std::uint8_t> ImageCodec::EncodePng(int width, int height, const std::vector<Color32>& pixels,
                                                bool withAlpha) {
    // libpng is given no buffer length and trusts width and height, so a vector of another size is
    // refused here.
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height) return {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = withAlpha ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB;
    std::vector<std::uint8_t> rgb;
    const void* buffer = pixels.data();
    // PNG_FORMAT_RGB expects three tightly packed bytes per pixel, so the colours are copied out
    // without alpha. With alpha the caller's pixels are used in place.
    if (!withAlpha) {
        rgb.resize(pixels.size() * 3);
        for (std::size_t i = 0; i < pixels.size(); ++i) {
            rgb[i * 3] = pixels[i].r;
            rgb[i * 3 + 1] = pixels[i].g;
            rgb[i * 3 + 2] = pixels[i].b;
        }
        buffer = rgb.data();
    }
    // The row length follows from the format set above: a width of 5 gives 15 for RGB and 20 for
    // RGBA. The minus sign makes libpng begin with the last row in memory, which is the top of the
    // picture.
    png_int_32 stride = -static_cast<png_int_32>(PNG_IMAGE_ROW_STRIDE(image));
    png_alloc_size_t size = 0;
    // With a null target this call only finds the size of the file; the second call writes it into
    // a vector of that size.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, buffer, stride, nullptr)) return {};
    std::vector<std::uint8_t> out(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, buffer, stride, nullptr)) return {};
    out.resize(size);
    return out;
}

std::vector<std::uint8_t> ImageCodec::EncodePngRows(int width, int height, const std::uint8_t* rgba, int stride,
                                                    bool fast) {
    // The stride must cover at least one row of four bytes per pixel; a larger one allows padding
    // between rows, which is skipped.
    if (width <= 0 || height <= 0 || !rgba || stride < width * 4) return {};
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    if (fast) image.flags |= PNG_IMAGE_FLAG_FAST;
    // One pass into a buffer of the largest size such a file can have (asking for the size
    // first would compress twice).
    png_alloc_size_t size = PNG_IMAGE_PNG_SIZE_MAX(image);
    std::vector<std::uint8_t> out(size);
    // On entry `size` is the room available, on return the bytes really written, so the vector is
    // cut down to it afterwards.
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, rgba, static_cast<png_int_32>(stride), nullptr))
        return {};
    out.resize(size);
    return out;
}

// ---- JPEG (libjpeg's error exit long-jumps back here) --------------------------------------

namespace {

// libjpeg's error manager with our own fields behind it. `manager` must stay the first member: the
// callbacks receive a pointer to it and cast that back to JpegError.
struct JpegError {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
    bool endedEarly;
};

// Replaces libjpeg's default handler, which ends the process. It must not return, because libjpeg
// cannot continue after an error; the text is saved first, since formatting it needs `info`.
void JpegErrorExit(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

void JpegMessage(j_common_ptr info, int level) {
    // Warnings are tolerated except running out of data, which libjpeg would paper over
    // with a grey rest of the picture.
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) reinterpret_cast<JpegError*>(info->err)->endedEarly = true;
}

// All state that must survive a long jump lives in `out` and the caller's objects, so no
// destructor is skipped.
bool DecodeJpegInto(const std::uint8_t* data, std::size_t size, std::vector<std::uint8_t>& buffer, int& width,
                    int& height, int& channels, bool& cmyk, bool& inverted, char* errorText) {
    // Only plain structures are created in this function. A jump that skipped the destructor of a
    // local vector would be undefined behaviour, so the buffer is passed in by the caller.
    jpeg_decompress_struct info;
    JpegError err;
    std::memset(&err, 0, sizeof err);
    // jpeg_std_error fills in the default callbacks, so our two must be assigned after it.
    info.err = jpeg_std_error(&err.manager);
    err.manager.error_exit = JpegErrorExit;
    err.manager.emit_message = JpegMessage;
    // Returns 0 when first called and 1 when JpegErrorExit jumps back. It has to stand before the
    // first libjpeg call that can fail, as the jump needs a filled jmp_buf.
    if (setjmp(err.jump)) {
        std::snprintf(errorText, JMSG_LENGTH_MAX, "%s", err.message);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    jpeg_read_header(&info, TRUE);
    // The file's colour space is known only after the header is read, and the output space must be
    // chosen before decompression starts. libjpeg does not convert CMYK to RGB, so such files come
    // out as CMYK and DecodeJpeg converts them. Either way there are four bytes per pixel.
    cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    // Files with an Adobe marker are taken to store their inks inverted, with 255 for no ink.
    inverted = cmyk && info.saw_Adobe_marker;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_RGBA;
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    channels = info.output_components;
    if (width <= 0 || height <= 0 || static_cast<long long>(width) * height > ImageCodec::MAX_PIXELS) {
        std::snprintf(errorText, JMSG_LENGTH_MAX, "JPEG too large: %d x %d", width, height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    buffer.resize(static_cast<std::size_t>(width) * height * static_cast<std::size_t>(channels));
    std::size_t rowBytes = static_cast<std::size_t>(width) * static_cast<std::size_t>(channels);
    while (info.output_scanline < info.output_height) {
        // Bottom-up: the file's first row is the top row.
        std::size_t row = static_cast<std::size_t>(height - 1 - static_cast<int>(info.output_scanline));
        // One row is requested per call, as `target` points at a single row. With a height of 4,
        // scanline 0 goes to row 3 and scanline 3 to row 0.
        JSAMPROW target = buffer.data() + row * rowBytes;
        jpeg_read_scanlines(&info, &target, 1);
        if (err.endedEarly) break;
    }
    if (err.endedEarly) {
        std::snprintf(errorText, JMSG_LENGTH_MAX, "JPEG data ends early (truncated file)");
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    // Finishing reads on to the end marker and can run out of data there, so the flag is tested
    // again. The structure is already destroyed, but `err` is a local and still valid.
    if (err.endedEarly) {
        std::snprintf(errorText, JMSG_LENGTH_MAX, "JPEG data ends early (truncated file)");
        return false;
    }
    return true;
}

// Writes bottom-up RGB rows as a JPEG into memory that libjpeg allocates. As in DecodeJpegInto,
// errors jump back to the setjmp, so objects with destructors stay with the caller.
bool EncodeJpegInto(int width, int height, const std::uint8_t* rgb, int quality, unsigned char** output,
                    unsigned long* outputSize) {
    jpeg_compress_struct info;
    JpegError err;
    std::memset(&err, 0, sizeof err);
    info.err = jpeg_std_error(&err.manager);
    err.manager.error_exit = JpegErrorExit;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, output, outputSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that is set before; they also reset the quality,
    // so jpeg_set_quality comes after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::size_t rowBytes = static_cast<std::size_t>(width) * 3;
    while (info.next_scanline < info.image_height) {
        std::size_t row = static_cast<std::size_t>(height - 1 - static_cast<int>(info.next_scanline));
        // libjpeg's row type is not const, though compression only reads the row.
        JSAMPROW source = const_cast<std::uint8_t*>(rgb + row * rowBytes);
        jpeg_write_scanlines(&info, &source, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

bool ImageCodec::DecodeJpeg(std::span<const std::uint8_t> bytes, Image& out, std::string& error) {
    std::vector<std::uint8_t> buffer;
    int width = 0, height = 0, channels = 0;
    bool cmyk = false, inverted = false;
    char errorText[JMSG_LENGTH_MAX] = {};
    if (!DecodeJpegInto(bytes.data(), bytes.size(), buffer, width, height, channels, cmyk, inverted, errorText)) {
        error = std::string("broken JPEG: ") + errorText;
        return false;
    }
    std::vector<Color32> pixels(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        const std::uint8_t* p = buffer.data() + i * static_cast<std::size_t>(channels);
        if (cmyk) {
            int c = p[0], m = p[1], y = p[2], k = p[3];
            // Brings both storage forms to 255 = no ink, so that each colour is ink times black.
            // Inverted c = 200, k = 128 gives 200 * 128 / 255 = 100; plain c = 55, k = 127 becomes
            // the same pair here and gives 100 too.
            if (!inverted) c = 255 - c, m = 255 - m, y = 255 - y, k = 255 - k;
            pixels[i] = Color32(static_cast<std::uint8_t>(c * k / 255), static_cast<std::uint8_t>(m * k / 255),
                                static_cast<std::uint8_t>(y * k / 255), 255);
        } else {
            pixels[i] = Color32(p[0], p[1], p[2], 255);
        }
    }
    out.width = width;
    out.height = height;
    out.pixels = std::move(pixels);
    return true;
}

std::vector<std::uint8_t> ImageCodec::EncodeJpeg(int width, int height, const std::vector<Color32>& pixels,
                                                 int quality) {
    if (width <= 0 || height <= 0 || pixels.size() != static_cast<std::size_t>(width) * height) return {};
    std::vector<std::uint8_t> rgb(pixels.size() * 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        rgb[i * 3] = pixels[i].r;
        rgb[i * 3 + 1] = pixels[i].g;
        rgb[i * 3 + 2] = pixels[i].b;
    }
    // Starting from null makes libjpeg allocate the buffer with malloc, hence std::free and not
    // delete below, once the bytes have been copied.
    unsigned char* output = nullptr;
    unsigned long outputSize = 0;
    bool ok = EncodeJpegInto(width, height, rgb.data(), std::clamp(quality, 1, 100), &output, &outputSize);
    std::vector<std::uint8_t> out;
    if (ok && output) out.assign(output, output + outputSize);
    std::free(output);
    return out;
}

}  // namespace Engine
