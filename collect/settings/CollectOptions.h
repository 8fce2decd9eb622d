#pragma once
// The options of picture collection as the crawler, the folder scan and the registration roads
// read them. The settings window answers from its live controls, so a change counts at once;
// tests answer with a plain struct. Nothing here needs a widget.

#include "platform/settings/WholeNumber.h"

#include <QDir>
#include <QStandardPaths>
#include <QString>

#include <optional>

namespace collect {

// The picture folder an empty folder setting stands for: the user's pictures folder (the XDG
// one, else ~/Pictures) with a folder of our own in it.
inline QString DefaultPictureFolder()
{
    QString pictures = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    if (pictures.isEmpty())
        pictures = QDir::homePath() + QStringLiteral("/Pictures");
    return pictures + QStringLiteral("/Lumadex");
}

// A number typed into an option's edit: the text as shown, and its value when the text is a
// whole number (the program's integer conversion). What a bad text stands for is the reader's rule.
struct NumberOption {
    QString text;
    std::optional<int> value;

    static NumberOption of(const QString &text) { return {text, settings::WholeNumber(text)}; }

    int valueOr(int fallback) const { return value.value_or(fallback); }
};

// The most bytes a picture may have within the size check's upper bound of `maxKb`: whole
// kilobytes of 1000 bytes, inclusive, so 120 lets 120,999 bytes pass.
inline qint64 LargestBytesWithin(int maxKb) { return (qint64(maxKb) + 1) * 1000 - 1; }

class CollectOptions {
public:
    virtual ~CollectOptions() = default;

    // The crawl's limits: links found, pictures listed or downloaded, seconds a request may wait.
    virtual NumberOption MaxURL() const = 0;
    virtual NumberOption MaxImage() const = 0;
    virtual NumberOption Uchikiri() const = 0;
    // Links beyond the start host are followed, up to this link distance.
    virtual bool FollowExternal() const = 0;
    virtual NumberOption LinkMax() const = 0;
    // How many of the crawler's channels may run at once.
    virtual int Speed() const = 0;
    // The result of a web run (RadioKekkaWWW) and of a folder scan (RadioKekka): 0 clears the
    // list first.
    virtual int KekkaWWW() const = 0;
    virtual int Kekka() const = 0;

    // Where fetched pictures go: files in PictureFolder, the photo database, or both.
    virtual bool SaveToFiles() const = 0;
    virtual QString PictureFolder() const = 0;
    virtual bool SaveToDatabase() const = 0;

    // The picture kinds collected.
    virtual bool CollectJpeg() const = 0;
    virtual bool CollectGif() const = 0;
    virtual bool CollectBmp() const = 0;

    // The checks a picture passes before it is registered: its size within MinSize..MaxSize,
    // its side ratio within Hiritsu.
    virtual bool LimitSize() const = 0;
    virtual NumberOption MinSize() const = 0;
    virtual NumberOption MaxSize() const = 0;
    virtual bool LimitRatio() const = 0;
    virtual NumberOption Hiritsu() const = 0;

    // The web view fetches page sources on channel 0, through the proxy, in place of showing pages.
    virtual bool UseProxy() const = 0;
    // The home address of the web view (EditStartURL).
    virtual QString HomeAddress() const = 0;

    // Puts the picture storage options before the user, when a run has nowhere to keep pictures.
    virtual void ShowPictureOptions() = 0;
};

} // namespace collect
