/*
 * Turns each Reason into a Japanese sentence and maps errno values onto Reasons; withReason puts
 * that sentence under a line the caller gives.
 */
#include "setup/Reason.h"

#include <cerrno>

namespace setup {

QString reasonText(Reason reason)
{
    switch (reason) {
    // Each case returns a fixed sentence; a new Reason needs its own case here, or it gets the
    // fallback text.
    case Reason::Missing: return QStringLiteral("ファイルがありません");
    case Reason::NotUnique: return QStringLiteral("大文字と小文字だけが違う名前が複数あります");
    case Reason::NotRegularFile: return QStringLiteral("通常のファイルではありません");
    case Reason::AccessDenied: return QStringLiteral("アクセスが許可されていません");
    case Reason::ReadOnlyFileSystem: return QStringLiteral("読み取り専用のファイルシステムです");
    case Reason::DiskFull: return QStringLiteral("ディスクに空きがありません");
    case Reason::NotAFolder: return QStringLiteral("フォルダでないものがパスにあります");
    case Reason::InputOutput: return QStringLiteral("入出力エラーです");
    case Reason::SystemError: return QStringLiteral("システムエラーです");
    case Reason::CutShort: return QStringLiteral("書庫が途中で切れています");
    case Reason::BytesAfterEnd: return QStringLiteral("書庫の終わりの後ろにデータがあります");
    case Reason::BadHeaderSum: return QStringLiteral("ヘッダのチェックサムが合いません");
    case Reason::BadHeaderCrc: return QStringLiteral("ヘッダの CRC が合いません");
    case Reason::BrokenHeader: return QStringLiteral("ヘッダが壊れています");
    case Reason::SeparatorInName: return QStringLiteral("ファイル名に / か \\ があります");
    // The counts in these two texts repeat the default LhaLimits of 4096 entries and 1 GiB; a
    // change to those limits leaves these texts wrong.
    case Reason::TooManyEntries: return QStringLiteral("項目が 4096 個を超えています");
    case Reason::TooMuchData: return QStringLiteral("展開後の合計が 1 GiB を超えています");
    case Reason::OutsideFolder: return QStringLiteral("セットアップフォルダの外を指しています");
    case Reason::Link: return QStringLiteral("リンクです");
    case Reason::Device: return QStringLiteral("デバイスです");
    case Reason::NoName: return QStringLiteral("ファイル名がありません");
    case Reason::SameName: return QStringLiteral("同じ名前の項目が前にあります");
    case Reason::NameInUse: return QStringLiteral("セットアップが使うファイルと同じ名前です");
    case Reason::FolderOrLinkName: return QStringLiteral("セットアップフォルダのフォルダかリンクと同じ名前です");
    case Reason::ArchiverNotFound: return QStringLiteral("PATH に見つかりません");
    case Reason::NotStarted: return QStringLiteral("起動できません");
    case Reason::Overran: return QStringLiteral("時間内に終わりませんでした");
    case Reason::NotUnpacked: return QStringLiteral("展開されていません");
    case Reason::WrongSize: return QStringLiteral("サイズがヘッダと違います");
    case Reason::WrongCrc: return QStringLiteral("CRC がヘッダと違います");
    case Reason::NotInArchive: return QStringLiteral("書庫にありません");
    case Reason::NotExecutable: return QStringLiteral("実行できません");
    case Reason::OtherContents: return QStringLiteral("別の内容のファイルがあります");
    }
    // Reached only for a value outside the enumeration; it falls back to the system error text.
    return QStringLiteral("システムエラーです");
}

// The reason goes on its own line below the given one.
QString withReason(const QString &line, Reason reason) { return line + u'\n' + reasonText(reason); }

Reason reasonOfError(int error)
{
    // Codes not listed, EINVAL and EXDEV among them, become SystemError.
    switch (error) {
    case ENOENT: return Reason::Missing;
    case EACCES: case EPERM: return Reason::AccessDenied;
    case EROFS: return Reason::ReadOnlyFileSystem;
    case ENOSPC: case EDQUOT: return Reason::DiskFull;
    case ENOTDIR: case EEXIST: return Reason::NotAFolder;
    // ELOOP is what an open with O_NOFOLLOW gives on a link, so it reads as Link.
    case ELOOP: return Reason::Link;
    // ENXIO and ENODEV come from opening special files, so they read as not a regular file.
    case EISDIR: case ENXIO: case ENODEV: return Reason::NotRegularFile;
    case EIO: return Reason::InputOutput;
    default: return Reason::SystemError;
    }
}

} // namespace setup
