#pragma once
// The local file a crawler channel downloads a picture into.

#include <QByteArrayView>
#include <QString>

namespace collect {

// `folder` + "/" + `name`, with no second "/" after a folder that ends in one.
QString JoinPath(const QString &folder, const QString &name);

// Creates a new empty file for the picture of row `no` at `url` in `folder` (made if missing) and
// returns its path: "NNNN.ext" (the row number with at least four digits, the address's own
// extension when it is a safe one), else "NNNN_k.ext" with the smallest k from 1 that is free, so
// no earlier picture is ever replaced. Throws std::runtime_error when no file can be made.
QString CreatePictureFile(const QString &folder, int no, QByteArrayView url);

} // namespace collect
