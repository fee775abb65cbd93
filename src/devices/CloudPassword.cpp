/*
 * Reads and writes one account password through a replaceable store and converts two older
 * scrambled forms. A read first moves any older form into the store and then loads from there, so
 * callers of GetTTPW deal with a single source. A save goes to the store and then erases the older
 * forms. The login and the store are looked up again for each call; no password is cached here.
 * The scramble functions only convert text and bytes and touch neither settings nor files.
 */
#include "CloudPassword.h"

#include "AppGlobals.h"
#include "Ansi.h"
#include "Settings.h"

#include <QFile>
#include <QFileInfo>

namespace {

// The older scrambles: each UTF-16 code unit less kMDigOffset as three
// digits; the legacy file holds its text from kLegacyStart on, each
// character kLegacyOffset higher, closed by a character of code 1.
constexpr int kMDigOffset = 23;
constexpr int kLegacyStart = 16;
constexpr int kLegacyOffset = 11;
constexpr int kLegacyReadLimit = 8192;

platform::PasswordStore &Store()
{
    return platform::PasswordStoreFor(CloudPasswordUse(), RemovableDevice == 1);
}

QString Login()
{
    return GetMyProfileString(QStringLiteral("Main"), QStringLiteral("TomTomAccount"), QString());
}

QString LegacyFile()
{
    return PadDocCaption + QStringLiteral("TTNC.vxa");
}

// Removes the older stored forms.
void EraseOlderForms()
{
    if (QFileInfo::exists(LegacyFile()))
        QFile::remove(LegacyFile());
    if (!GetMyProfileString(QStringLiteral("Options"), QStringLiteral("MDig"), QString()).isEmpty())
        WriteMyProfileString(QStringLiteral("Options"), QStringLiteral("MDig"), QString());
}

// Takes a password of an older form over into the store; the older forms go
// only once the store holds it.
void TakeOverOlderForms()
{
    QString password;
    bool found = false;
    QFile legacy(LegacyFile());
    // The file takes precedence: the setting is read only when there is no file. When both exist,
    // the setting's value is dropped by the erasing below.
    if (legacy.exists()) {
        found = true;
        if (!legacy.open(QIODevice::ReadOnly))
            return; // kept for a later read
        password = ReadLegacyPasswordFile(legacy.read(kLegacyReadLimit));
    } else {
        const QString mdig = GetMyProfileString(QStringLiteral("Options"), QStringLiteral("MDig"), QString());
        if (!mdig.isEmpty()) {
            found = true;
            password = UnscrambleMDig(mdig);
        }
    }
    if (!found)
        return;
    // A form that decodes to nothing is erased without a save, so an empty text does not replace a
    // stored password. If the save fails, the older forms stay and the next read tries again.
    if (password.isEmpty() || Store().save(Login(), password))
        EraseOlderForms();
}

} // namespace

const platform::PasswordUse &CloudPasswordUse()
{
    static const platform::PasswordUse use{QStringLiteral("org.vexa.CloudAccount"), QStringLiteral("login"),
                                           QStringLiteral("Vexa cloud account"), QStringLiteral("cloud-account")};
    return use;
}

QString CloudPasswordFile()
{
    return platform::PasswordFile(CloudPasswordUse());
}

void InstallCloudPasswordStore(std::unique_ptr<platform::PasswordStore> store)
{
    platform::InstallPasswordStore(CloudPasswordUse(), std::move(store));
}

void SaveTTPW(const QString &password)
{
    // Older forms must not outlive a successful save: GetTTPW takes them over first, so one left
    // behind would overwrite this password at the next read.
    if (Store().save(Login(), password))
        EraseOlderForms();
    else
        qWarning("The cloud account's password could not be stored.");
}

QString GetTTPW()
{
    TakeOverOlderForms();
    return Store().load(Login());
}

QString ScrambleMDig(const QString &password)
{
    QString out;
    for (const QChar c : password) {
        const int shifted = c.unicode() - kMDigOffset;
        // 'A' (65) becomes "042". One character outside codes 23 to 1022 does not fit three digits
        // and empties the whole result.
        if (shifted < 0 || shifted > 999)
            return {}; // no such character was ever stored in this form
        out += QStringLiteral("%1").arg(shifted, 3, 10, QLatin1Char('0'));
    }
    return out;
}

QString UnscrambleMDig(const QString &scrambled)
{
    if (scrambled.size() % 3 != 0)
        return {};
    QString out;
    for (qsizetype i = 0; i < scrambled.size(); i += 3) {
        bool ok = false;
        const QString group = scrambled.mid(i, 3);
        const int n = group.toInt(&ok);
        // toInt alone would accept signs and blanks, so a group such as "-12" would pass as a
        // number.
        if (!ok || group.contains(u'-') || group.contains(u'+') || group.contains(u' '))
            return {};
        out += QChar(char16_t(n + kMDigOffset));
    }
    return out;
}

QString ReadLegacyPasswordFile(const QByteArray &bytes)
{
    const QString text = AnsiToString(bytes.left(kLegacyReadLimit));
    QString out;
    for (qsizetype i = kLegacyStart; i < text.size(); ++i) {
        const int code = text[i].unicode();
        if (code == 1)
            break;
        // 'L' (76) gives 'A' (65). Codes that would come out as zero or less are skipped.
        if (code - kLegacyOffset > 0)
            out += QChar(char16_t(code - kLegacyOffset));
    }
    return out;
}

QByteArray WriteLegacyPasswordFile(const QString &password)
{
    QString text(kLegacyStart, QChar(u'x'));
    for (const QChar c : password)
        text += QChar(char16_t(c.unicode() + kLegacyOffset));
    text += QChar(char16_t(1));
    return StringToAnsi(text);
}
