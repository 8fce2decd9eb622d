#pragma once
// What the record page needs of the single fetch: a picture's web address fetched and shown
// where that fetch shows its pictures. The collector answers it; the page stays unaware of it.

#include <QString>

namespace database {

class PictureFetch {
public:
    virtual ~PictureFetch() = default;
    virtual void FetchPictureUrl(const QString &address) = 0;
};

} // namespace database
