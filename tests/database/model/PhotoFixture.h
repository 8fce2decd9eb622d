#pragma once
// A data file made from the shipped schema, the photo data module on it, and its message box
// answered by the test.

#include "data/ShippedSchema.h"
#include "database/model/DataMod.h"
#include "database/model/PhotoLayout.h"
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
        dm.RetargetTables(name);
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
        dm.TaUser.setTableName(name);
        dm.TaUser.fieldDefs().Clear();
        dm.TaUser.indexDefs().Clear();
        database::DefineFixedFields(dm.TaUser.fieldDefs());
        for (const ItemSpec &item : items)
            EXPECT_TRUE(dm.AddUserFieldDef(item.name, item.letter, item.width));
        database::AddSerialIndex(dm.TaUser.indexDefs());
        dm.TaUser.CreateTable();

        dm.TaModelGazou.setTableName(database::PictureTableName(name));
        dm.TaModelGazou.fieldDefs().Clear();
        dm.TaModelGazou.indexDefs().Clear();
        database::DefinePictureTable(dm.TaModelGazou.fieldDefs(), dm.TaModelGazou.indexDefs());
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

    // Each field as "name type size required".
    static QStringList describe(const db::FieldDefs &fields)
    {
        QStringList lines;
        for (const db::FieldDef &f : fields)
            lines << QStringLiteral("%1 %2 %3 %4").arg(f.name, db::fieldTypeName(f.type)).arg(f.size).arg(f.required);
        return lines;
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
