#pragma once
// A data file made from the shipped schema, the photo data module on it, and its message box
// answered by the test.

#include "data/ShippedSchema.h"
#include "database/model/DataMod.h"
#include "platform/db/Session.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/MessageAnswerer.h"
#include "tests/support/TempHome.h"

#include <QStringList>
#include <gtest/gtest.h>

struct ItemSpec {
    QString name;
    QString letter;
    int width;
};

class PhotoTest : public ::testing::Test {
protected:
    PhotoTest() { session.setShippedSchema(database::kPhotoAlias, data::shippedSchema()); }

    // Points the record cursors and the picture cursor at a database's two tables and opens
    // the record and picture tables.
    void attach(const QString &name)
    {
        for (db::Table *t : {&dm.TaPhoto, &dm.TaPhoto2, &dm.TaGazou})
            t->Close();
        dm.TaPhoto.setTableName(name);
        dm.TaPhoto2.setTableName(name);
        dm.TaGazou.setTableName(database::PictureTableName(name));
        dm.TaPhoto.Open();
        dm.TaGazou.Open();
    }

    void addRecord(int serial)
    {
        dm.TaPhoto.Insert();
        dm.TaPhoto.FieldByName(database::kSerialField).setAsInteger(serial);
        dm.TaPhoto.Post();
    }

    // A database of the user-specified layout: the five fixed fields, then the items through
    // AddUserFieldDef; its picture table; its catalogue row.
    void createDatabase(const QString &name, const QList<ItemSpec> &items)
    {
        db::FieldDefs &fields = dm.TaUser.fieldDefs();
        dm.TaUser.setTableName(name);
        fields.Clear();
        dm.TaUser.indexDefs().Clear();
        fields.Add(database::kSerialField, db::FieldType::SmallInt, 0, true);
        fields.Add(database::kPictureTypeField, db::FieldType::String, 4);
        fields.Add(database::kSizeField, db::FieldType::Integer);
        fields.Add(database::kPasswordField, db::FieldType::String, 16);
        fields.Add(database::kUpdatedField, db::FieldType::Date);
        for (const ItemSpec &item : items)
            EXPECT_TRUE(dm.AddUserFieldDef(item.name, item.letter, item.width));
        dm.TaUser.indexDefs().Add(database::kSerialIndex, {database::kSerialField}, true);
        dm.TaUser.CreateTable();

        dm.TaModelGazou.setTableName(database::PictureTableName(name));
        db::FieldDefs &picture = dm.TaModelGazou.fieldDefs();
        picture.Clear();
        dm.TaModelGazou.indexDefs().Clear();
        picture.Add(database::kSerialField, db::FieldType::Integer, 0, true);
        picture.Add(database::kPictureField, db::FieldType::Blob, 1);
        picture.Add(database::kBitmapField, db::FieldType::Graphic, 1);
        dm.TaModelGazou.indexDefs().Add(database::kSerialIndex, {database::kSerialField}, true);
        dm.TaModelGazou.CreateTable();

        dm.AddCatalogueEntry(name, {}, false);
    }

    // The item list as "no name letter width" lines in item-number order.
    QStringList items()
    {
        QStringList rows;
        dm.TaItem.Open();
        for (dm.TaItem.First(); !dm.TaItem.Eof(); dm.TaItem.Next())
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(dm.TaItem.FieldByName(database::kItemNoField).AsInteger())
                        .arg(dm.TaItem.FieldByName(database::kItemNameField).AsString(),
                             dm.TaItem.FieldByName(database::kLetterField).AsString())
                        .arg(dm.TaItem.FieldByName(database::kWidthField).AsInteger());
        return rows;
    }

    QStringList catalogueNames()
    {
        QStringList names;
        dm.TaIndex.Open();
        for (dm.TaIndex.First(); !dm.TaIndex.Eof(); dm.TaIndex.Next())
            names << dm.TaIndex.FieldByName(database::kNameField).AsString();
        return names;
    }

    support::ScratchDir dir;
    db::Session session{dir.path()};
    ui::MessageService messages;
    support::MessageAnswerer answerer{messages};
    database::TDM dm{session, [this](const QString &text) { messages.show(text); }};
};
