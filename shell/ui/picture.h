// The lab pictures: decoding the compiled-in bytes, and the control that shows them.
#pragma once

#include <QImage>
#include <QWidget>
#include <span>

#include "lab_definition.h"

namespace physlabs {

// A baseline JPEG through libjpeg's decompression interface, as 24-bit colour.
// Throws Exception when the bytes are not a JPEG image libjpeg can decode.
QImage DecodeJpeg(std::span<const unsigned char> bytes);

// A Windows bitmap. Throws Exception when the bytes are not one.
QImage DecodeBitmap(std::span<const unsigned char> bytes);

QImage DecodePicture(const PictureSpec& picture);

// The picture control: draws its image scaled to the control, or at its own size from the
// control's top-left corner; whatever the image leaves uncovered shows the parent.
class TImage : public QWidget {
 public:
  TImage(QImage image, bool stretch, QWidget* parent);
  const QImage& Image() const { return image_; }
  bool Stretch() const { return stretch_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  QImage image_;
  bool stretch_;
};

}  // namespace physlabs
