/*
 * Wraps the schema bytes linked into the program in a QByteArray. fromRawData does not copy them,
 * so the array refers to static data.
 */
#include "data/ShippedSchema.h"

#include <cstddef>

namespace data {

extern const unsigned char kShippedSchemaBytes[];
extern const std::size_t kShippedSchemaSize;

QByteArray shippedSchema()
{
    return QByteArray::fromRawData(reinterpret_cast<const char *>(kShippedSchemaBytes),
                                   qsizetype(kShippedSchemaSize));
}

} // namespace data
