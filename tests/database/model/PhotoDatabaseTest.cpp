/*
 * Checks how PhotoDatabase labels its 26 item slots from a record table's user fields. The fixture
 * builds tables with text fields named F1, F2 and so on.
 */
#include "database/model/PhotoDatabase.h"

#include "tests/database/model/PhotoFixture.h"

using database::PhotoDatabase;

namespace {

class PhotoDatabaseTest : public PhotoTest {
protected:
    // Opens a new record table with that many user fields named "F1", "F2", ...
    db::Table &tableWithUserFields(int count)
    {
        QList<ItemSpec> specs;
        for (int i = 1; i <= count; ++i)
            specs.append({QStringLiteral("F%1").arg(i), "A", 8});
        // Each count gets its own table name, so successive calls never reuse a table.
        const QString name = QStringLiteral("Fields%1").arg(count);
        createDatabase(name, specs);
        attach(name);
        return dm.TaPhoto;
    }

    static QStringList labels(const PhotoDatabase &state)
    {
        QStringList result;
        for (int slot = 0; slot < 26; ++slot)
            result << state.ItemName(slot);
        return result;
    }

    static QStringList expectedLabels(int bound)
    {
        QStringList result;
        for (int slot = 0; slot < 26; ++slot) {
            // Only slots 8 to 23 carry labels, so at most 16 fields appear. With 20 fields, slot 8
            // shows F1, slot 23 shows F16, and F17 to F20 get no slot.
            const int field = slot - PhotoDatabase::kFirstUserFieldSlot + 1;
            result << (slot >= 8 && slot <= 23 && field <= bound ? QStringLiteral("F%1").arg(field) : QString());
        }
        return result;
    }
};

} // namespace

TEST_F(PhotoDatabaseTest, UserFieldLabelsFillSlots8To23)
{
    PhotoDatabase state;
    // Binding again must replace every label, which the later calls check with fewer fields.
    state.BindUserFields(tableWithUserFields(20));
    EXPECT_EQ(labels(state), expectedLabels(16));
    // kPathSlot shows the label of the third user field.
    EXPECT_EQ(state.ItemName(PhotoDatabase::kPathSlot), "F3");

    // A table with fewer user fields leaves no label of the one before.
    state.BindUserFields(tableWithUserFields(2));
    EXPECT_EQ(labels(state), expectedLabels(2));

    state.BindUserFields(tableWithUserFields(0));
    EXPECT_EQ(labels(state), expectedLabels(0));
}
