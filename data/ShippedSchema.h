#pragma once
// The tables the program ships (collection lists and photo catalogue), as the
// JSON schema a new data file is created from.

#include <QByteArray>

namespace data {

QByteArray shippedSchema();

} // namespace data
