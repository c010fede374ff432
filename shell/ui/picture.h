// SPDX-License-Identifier: GPL-3.0-or-later
// The lab pictures: decoding the compiled-in bytes, and the control that shows them.
#pragma once

#include <QImage>
#include <QWidget>
#include <span>

#include "lab_windows_definition.h"

namespace physlabs {

// A baseline JPEG through libjpeg's decompression interface, as 24-bit colour.
// Throws Exception when the bytes are not a JPEG image libjpeg can decode.
QImage DecodeJpeg(std::span<const unsigned char> bytes);

// A Windows bitmap. Throws Exception when the bytes are not one.
QImage DecodeBitmap(std::span<const unsigned char> bytes);

QImage DecodePicture(const PictureSpec& picture);

// Decodes the picture without keeping it; throws as DecodePicture does.
void CheckPicture(const PictureSpec& picture);

// Reads the picture's header alone (its kind and size): throws Exception where the bytes
// are not an image of their format. The whole decoding of every lab's picture is checked
// when the programs are built, by the tests.
void CheckPictureHeader(const PictureSpec& picture);

// The picture control: draws its image scaled to the control, or at its own size from the
// control's top-left corner; whatever the image leaves uncovered shows the parent. A screen
// reader knows it as an image, by the picture's name and description.
// The constructor reads the compiled-in picture's header, so that bytes of another kind fail
// at start-up, and keeps only the compressed bytes: the decoded image is made when it is
// first drawn or asked for. The lab window stays hidden until the first click: decoding the
// picture at start-up delayed the first window, and keeping it cost up to 3 MB (the
// cylinder's 1280 x 770) before the first window showed.
class TImage : public QWidget {
 public:
  TImage(const PictureSpec& picture, QWidget* parent);
  const QImage& Image() const;
  bool Stretch() const { return picture_.Stretch; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  PictureSpec picture_;
  mutable QImage image_;  // null until first drawn or asked for
};

}  // namespace physlabs
