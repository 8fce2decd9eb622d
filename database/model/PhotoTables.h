#pragma once
// database/model: the photo databases without widgets: the shared tables of the alias "Photo"
// (catalogue, item list, standard item set, standard layout), the record and picture tables of
// each database, and the state of the open one. Uses platform/db only.

#include <QString>

namespace database {

inline const QString kPhotoAlias = QStringLiteral("Photo");

inline const QString kCatalogueTable = QStringLiteral("_INDEX.DB");
inline const QString kItemTable = QStringLiteral("_ITEM.DB");
inline const QString kStandardItemTable = QStringLiteral("_Model.DB");
inline const QString kStandardLayoutTable = QStringLiteral("_PHOTO.DB");

// The catalogue's fields (the name also in the item tables).
inline const QString kNameField = QStringLiteral("DB名称");
inline const QString kPasswordField = QStringLiteral("パスワード");
inline const QString kIndexModeField = QStringLiteral("索引");

// The item list's fields, and the rows of the standard item set.
inline const QString kItemNoField = QStringLiteral("項目連番");
inline const QString kItemNameField = QStringLiteral("項目名");
inline const QString kLetterField = QStringLiteral("属性");
inline const QString kWidthField = QStringLiteral("幅");
inline const QString kStandardItemSet = QStringLiteral("_Photo");

// The fixed fields of a record table (パスワード is defined and never used), and the picture
// table's fields. Both tables' primary index is named after the serial.
inline const QString kSerialField = QStringLiteral("連番");
inline const QString kPictureTypeField = QStringLiteral("画像種別");
inline const QString kSizeField = QStringLiteral("サイズ");
inline const QString kUpdatedField = QStringLiteral("更新日");
inline const QString kPictureField = QStringLiteral("画像");
inline const QString kBitmapField = QStringLiteral("BMP");
inline const QString kSerialIndex = kSerialField;

// User fields begin after the five fixed fields.
constexpr int kFixedFieldCount = 5;

// A database's record table bears its name; its picture table that name followed by "_".
inline QString PictureTableName(const QString &databaseName) { return databaseName + QLatin1Char('_'); }

} // namespace database
