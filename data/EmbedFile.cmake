# Writes INPUT's bytes into OUTPUT as the array kShippedSchemaBytes.
file(READ ${INPUT} hex HEX)
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE ${OUTPUT} "#include <cstddef>\nnamespace data {\nextern const unsigned char kShippedSchemaBytes[] = {${bytes}};\nextern const std::size_t kShippedSchemaSize = sizeof kShippedSchemaBytes;\n}\n")
