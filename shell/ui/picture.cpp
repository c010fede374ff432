// SPDX-License-Identifier: GPL-3.0-or-later
#include "picture.h"

#include <QBuffer>
#include <QImageReader>
#include <QPainter>
#include <csetjmp>
#include <cstdio>
#include <jpeglib.h>

#include "exceptions.h"

namespace physlabs {
namespace {

// libjpeg reports errors through error_exit, which must not return: it jumps back to the
// decoder with the library's message.
struct JpegErrorManager {
  jpeg_error_mgr Manager;
  std::jmp_buf Jump;
  char Message[JMSG_LENGTH_MAX];
};

extern "C" void JpegErrorExit(j_common_ptr info) {
  auto* error = reinterpret_cast<JpegErrorManager*>(info->err);
  (*info->err->format_message)(info, error->Message);
  std::longjmp(error->Jump, 1);
}

// How far a JPEG picture is read: its header alone (an image that libjpeg can start to
// decode), or every row.
enum class JpegReading { Header, Rows };

// Only trivially destructible objects live between the setjmp and any jump back to it; the
// image is the caller's. Without an image, every row is decoded into one row of libjpeg's own
// memory and dropped: the whole check, without the memory of the picture.
bool DecodeJpegInto(const unsigned char* data, unsigned long size, JpegReading reading, QImage* image,
                    char* message) {
  jpeg_decompress_struct info;
  JpegErrorManager error;
  info.err = jpeg_std_error(&error.Manager);
  error.Manager.error_exit = JpegErrorExit;
  if (setjmp(error.Jump)) {
    std::snprintf(message, JMSG_LENGTH_MAX, "%s", error.Message);
    jpeg_destroy_decompress(&info);
    return false;
  }
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, data, size);
  jpeg_read_header(&info, TRUE);
  if (reading == JpegReading::Header) {
    jpeg_destroy_decompress(&info);
    return true;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  if (image == nullptr) {
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
                                               info.output_width * info.output_components, 1);
    while (info.output_scanline < info.output_height) jpeg_read_scanlines(&info, row, 1);
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
  }
  *image = QImage(static_cast<int>(info.output_width), static_cast<int>(info.output_height),
                  QImage::Format_RGB888);
  if (image->isNull()) {
    std::snprintf(message, JMSG_LENGTH_MAX, "%s", "picture too large");
    jpeg_destroy_decompress(&info);
    return false;
  }
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = image->scanLine(static_cast<int>(info.output_scanline));
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

// The message of libjpeg as the exception of the programs.
void ReadJpeg(std::span<const unsigned char> bytes, JpegReading reading, QImage* image) {
  char message[JMSG_LENGTH_MAX] = "";
  if (!DecodeJpegInto(bytes.data(), static_cast<unsigned long>(bytes.size()), reading, image, message)) {
    throw Exception(std::string("JPEG error: ") + message);
  }
}

}  // namespace

QImage DecodeJpeg(std::span<const unsigned char> bytes) {
  QImage image;
  ReadJpeg(bytes, JpegReading::Rows, &image);
  return image;
}

QImage DecodeBitmap(std::span<const unsigned char> bytes) {
  QImage image = QImage::fromData(bytes.data(), static_cast<int>(bytes.size()), "BMP");
  if (image.isNull()) throw Exception("Bitmap image is not valid");
  return image;
}

QImage DecodePicture(const PictureSpec& picture) {
  return picture.Format == PictureFormat::Jpeg ? DecodeJpeg(picture.Bytes) : DecodeBitmap(picture.Bytes);
}

void CheckPicture(const PictureSpec& picture) {
  if (picture.Format == PictureFormat::Bitmap) {
    DecodeBitmap(picture.Bytes);
    return;
  }
  ReadJpeg(picture.Bytes, JpegReading::Rows, nullptr);
}

void CheckPictureHeader(const PictureSpec& picture) {
  if (picture.Format == PictureFormat::Bitmap) {
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(picture.Bytes.data()),
                                                     static_cast<qsizetype>(picture.Bytes.size()));
    QBuffer buffer;
    buffer.setData(bytes);
    QImageReader reader(&buffer, "BMP");
    if (!reader.canRead() || !reader.size().isValid()) throw Exception("Bitmap image is not valid");
    return;
  }
  ReadJpeg(picture.Bytes, JpegReading::Header, nullptr);
}

TImage::TImage(const PictureSpec& picture, QWidget* parent)
    : QWidget(parent), picture_(picture) {
  CheckPictureHeader(picture_);
  setAccessibleName(QString::fromStdString(picture_.Name));
  setAccessibleDescription(QString::fromStdString(picture_.Description));
}

const QImage& TImage::Image() const {
  // Cannot fail, nor give a null image: the constructor decoded the same bytes.
  if (image_.isNull()) image_ = DecodePicture(picture_);
  return image_;
}

void TImage::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (picture_.Stretch) {
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    painter.drawImage(rect(), Image());
  } else {
    painter.drawImage(QPoint(0, 0), Image());
  }
}

}  // namespace physlabs
