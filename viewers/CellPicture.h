#pragma once
// What a grid cell keeps of its picture. No cell is ever larger than the settings allow, so a
// cell holds at most that many pixels however large the picture: a stretched cell keeps the
// picture reduced to fit, an unstretched one the part it can show, the top left at full scale.

#include "platform/picture/Picture.h"

#include <QImage>
#include <QSize>

namespace viewers {

// The largest cell the settings window allows (size 400 and ratio 100 give 500 x 400).
inline constexpr QSize kLargestCell{500, 400};

// The decode a stretched cell needs of a picture of size `full`: the picture reduced to fit.
QSize StretchedCellCover(QSize full);

// A JPEG that is stretched is decoded at the smallest DCT scale that covers the reduced size;
// one that is not, only as far as its top left fills the cell.
// Throws what the picture layer throws for a picture that cannot be decoded.
QImage KeptCellPicture(const picture::Picture &picture, bool stretch);
// For a picture already decoded (a stored bitmap).
QImage KeptCellPicture(const QImage &picture, bool stretch);

} // namespace viewers
