/*
 * Implements CollectOptions with public fields that a test sets directly. Each getter returns its
 * field, and the numeric options, held as text, are wrapped by NumberOption::of when they are
 * read. ShowPictureOptions opens nothing and only counts its calls.
 */
#pragma once
// Collection options as plain values, for tests of the crawler's and the scan's rules without
// a settings window. The defaults are the ones the crawl tests start from.

#include "collect/settings/CollectOptions.h"

namespace support {

struct TestOptions final : collect::CollectOptions {
    collect::NumberOption MaxURL() const override { return collect::NumberOption::of(maxUrl); }
    collect::NumberOption MaxImage() const override { return collect::NumberOption::of(maxImage); }
    collect::NumberOption Uchikiri() const override { return collect::NumberOption::of(uchikiri); }
    bool FollowExternal() const override { return followExternal; }
    collect::NumberOption LinkMax() const override { return collect::NumberOption::of(linkMax); }
    int Speed() const override { return speed; }
    int KekkaWWW() const override { return kekkaWWW; }
    int Kekka() const override { return kekka; }
    bool SaveToFiles() const override { return saveToFiles; }
    QString PictureFolder() const override { return pictureFolder; }
    bool SaveToDatabase() const override { return saveToDatabase; }
    bool CollectJpeg() const override { return jpeg; }
    bool CollectGif() const override { return gif; }
    bool CollectBmp() const override { return bmp; }
    bool LimitSize() const override { return limitSize; }
    collect::NumberOption MinSize() const override { return collect::NumberOption::of(minSize); }
    collect::NumberOption MaxSize() const override { return collect::NumberOption::of(maxSize); }
    bool LimitRatio() const override { return limitRatio; }
    collect::NumberOption Hiritsu() const override { return collect::NumberOption::of(hiritsu); }
    bool UseProxy() const override { return useProxy; }
    QString HomeAddress() const override { return homeAddress; }
    // A test reads pictureOptionsShown to see whether the code under test asked for the picture
    // options, and how often.
    void ShowPictureOptions() override { ++pictureOptionsShown; }

    // The number options are QStrings, so a test can also give empty text or text that is not a
    // number.
    QString maxUrl = QStringLiteral("1000");
    QString maxImage = QStringLiteral("1000");
    QString uchikiri = QStringLiteral("20");
    bool followExternal = false;
    QString linkMax = QStringLiteral("3");
    int speed = 6;
    int kekkaWWW = 0;
    int kekka = 0;
    bool saveToFiles = true;
    QString pictureFolder;
    bool saveToDatabase = false;
    bool jpeg = true;
    bool gif = true;
    bool bmp = false;
    bool limitSize = false;
    // minSize, maxSize and hiritsu start empty, while limitSize and limitRatio are off.
    QString minSize;
    QString maxSize;
    bool limitRatio = false;
    QString hiritsu;
    bool useProxy = false;
    QString homeAddress = QStringLiteral("http://");
    // Starts at 0 and is raised once per ShowPictureOptions call.
    int pictureOptionsShown = 0;
};

} // namespace support
