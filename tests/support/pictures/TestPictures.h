#pragma once
// Pictures the tests and benchmarks make: Qt's encoders for JPEG, BMP and PNG, a small GIF writer
// (Qt reads GIF but cannot write it) and CMYK JPEGs through TurboJPEG.

#include <QByteArray>
#include <QImage>
#include <QSize>
#include <QString>
#include <array>

namespace picture_test {

// Red, green, blue and white quadrants, clockwise from the top left.
QImage Quadrants(QSize size);
// Smooth ramps in each channel, so decodes at different scales can be compared pixel by pixel.
QImage Gradient(QSize size);

// Through Qt's writer for `format` ("JPG" at quality 90, "BMP", "PNG").
QByteArray Encode(const QImage &image, const char *format);
// A GIF of a picture with at most four colours.
QByteArray EncodeGif(const QImage &image);
// A YCCK JPEG whose every pixel holds `ink` (C, M, Y, K as Adobe stores them, inverted).
QByteArray EncodeCmykJpeg(QSize size, std::array<uchar, 4> ink);

// A greyscale JPEG of one mid-grey, of any size, made in a moment without encoding a pixel:
// every block holds only a DC difference of 0, under Huffman tables of one one-bit code each.
// A 10000 x 10000 picture takes 381 KiB.
QByteArray UniformGreyJpeg(QSize size);

// A JPEG file of about `size` bytes, written piece by piece: a small picture whose header
// carries comment segments up to that size, as a camera's application data would.
void WriteLargeJpeg(const QString &path, qint64 size);

void WriteFile(const QString &path, const QByteArray &bytes);

} // namespace picture_test
