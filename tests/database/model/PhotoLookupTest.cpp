// The one lookup of a photo by its serial, on the shipped sample database.

#include "tests/database/model/PhotoFixture.h"

#include "database/model/PhotoLookup.h"

using namespace database;

namespace {

// Puts records 1 to 3 and picture rows 1, 4 and 5 into Sample. Serial 1 has both, 2 and 3 have a
// record only, and 4 and 5 have a picture row only.
class PhotoLookupTest : public PhotoTest {
protected:
    PhotoLookupTest()
    {
        attach("Sample");
        for (int serial : {1, 2, 3})
            addRecord(serial);
        // Rows 4 and 5 are pictures without a record.
        for (int serial : {1, 4, 5}) {
            dm.TaGazou.Insert();
            dm.TaGazouIntegerField().setAsInteger(serial);
            dm.TaGazou.Post();
        }
    }

    int recordSerial() { return dm.TaPhoto.FieldByName(kSerialField).AsInteger(); }
    int pictureSerial() { return dm.TaGazouIntegerField().AsInteger(); }

    QStringList statuses;
    PhotoLookup lookup{dm, [this](const QString &text) { statuses << text; }};
};

TEST_F(PhotoLookupTest, APhotoIsItsRecordAndWhereSoughtItsPictureRow)
{
    const struct {
        const char *what;
        int serial;
        bool andPicture;
        bool found;
        int recordAfter;
        int pictureAfter;
    } cases[] = {
        {"record and picture row", 1, true, true, 1, 1},
        {"record without a picture row", 2, true, false, 2, 5},
        {"record alone sought", 2, false, true, 2, 5},
        {"a picture row without its record is not sought", 4, true, false, 3, 5},
        {"neither", 9, true, false, 3, 5},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts from record 3 and picture 5, so a lookup that fails shows whether it
        // moved a cursor. A serial with no record leaves both cursors as they were, and a missing
        // picture row leaves the picture cursor at 5.
        ASSERT_TRUE(lookup.LocatePhoto(3, false));
        ASSERT_TRUE(lookup.LocatePicture(5));
        EXPECT_EQ(lookup.LocatePhoto(c.serial, c.andPicture), c.found);
        EXPECT_EQ(recordSerial(), c.recordAfter);
        EXPECT_EQ(pictureSerial(), c.pictureAfter);
    }
    EXPECT_TRUE(statuses.isEmpty());
}

TEST_F(PhotoLookupTest, APictureTableThatDoesNotOpenSaysSoAndFindsNothing)
{
    // The picture table is closed and renamed to one that does not exist, so reopening it fails.
    dm.TaGazou.Close();
    dm.TaGazou.setTableName(PictureTableName("Gone"));
    EXPECT_FALSE(lookup.LocatePicture(1));
    EXPECT_EQ(statuses, QStringList{"画像ファイル Cannot Open"});
    EXPECT_FALSE(lookup.LocatePhoto(1, true));
    EXPECT_EQ(recordSerial(), 1) << "the record is found all the same";
    // One status line for each failed attempt to open the picture table.
    EXPECT_EQ(statuses.size(), 2);
}

} // namespace
