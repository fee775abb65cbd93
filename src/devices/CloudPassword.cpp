#include "CloudPassword.h"

#include "AppGlobals.h"
#include "Ansi.h"
#include "SafeFile.h"
#include "SecretStore.h"
#include "Settings.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kSchema = QStringLiteral("org.vexa.CloudAccount");
const QString kAttribute = QStringLiteral("login");

// The older scrambles: each UTF-16 code unit less kMDigOffset as three
// digits; the legacy file holds its text from kLegacyStart on, each
// character kLegacyOffset higher, closed by a character of code 1.
constexpr int kMDigOffset = 23;
constexpr int kLegacyStart = 16;
constexpr int kLegacyOffset = 11;
constexpr int kLegacyReadLimit = 8192;

class FileStore : public CloudPasswordStore
{
public:
    QString load(const QString &) override
    {
        QByteArray bytes;
        if (platform::ReadWholeFile(CloudPasswordFile(), &bytes) != platform::ReadResult::Read)
            return {};
        return QString::fromUtf8(bytes);
    }
    bool save(const QString &, const QString &password) override
    {
        const QString path = CloudPasswordFile();
        if (password.isEmpty())
            return !QFileInfo::exists(path) || QFile::remove(path);
        if (!QDir().mkpath(QFileInfo(path).absolutePath()))
            return false;
        // The temporary file is made with mode 0600 before a byte is written,
        // whatever an earlier file allowed.
        return platform::WritePrivateFileAtomically(path, password.toUtf8());
    }
};

class MemoryStore : public CloudPasswordStore
{
public:
    QString load(const QString &) override { return password_; }
    bool save(const QString &, const QString &password) override
    {
        password_ = password;
        return true;
    }

private:
    QString password_;
};

class KeyringStore : public CloudPasswordStore
{
public:
    QString load(const QString &login) override
    {
        return platform::LookupSecret(kSchema, kAttribute, login).value_or(QString());
    }
    bool save(const QString &login, const QString &password) override
    {
        if (password.isEmpty())
            return platform::ClearSecret(kSchema, kAttribute, login);
        return platform::StoreSecret(kSchema, kAttribute, login, QStringLiteral("Vexa cloud account"),
                                     password);
    }
};

std::unique_ptr<CloudPasswordStore> &Installed()
{
    static std::unique_ptr<CloudPasswordStore> store;
    return store;
}

CloudPasswordStore &Store()
{
    std::unique_ptr<CloudPasswordStore> &store = Installed();
    if (!store) {
        if (platform::SecretServiceAvailable())
            store = MakeKeyringPasswordStore();
        else if (RemovableDevice == 1)
            store = MakeMemoryPasswordStore();
        else
            store = MakeFilePasswordStore();
    }
    return *store;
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
    if (password.isEmpty() || Store().save(Login(), password))
        EraseOlderForms();
}

} // namespace

QString CloudPasswordFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/Vexa/cloud-account");
}

std::unique_ptr<CloudPasswordStore> MakeFilePasswordStore()
{
    return std::make_unique<FileStore>();
}

std::unique_ptr<CloudPasswordStore> MakeMemoryPasswordStore()
{
    return std::make_unique<MemoryStore>();
}

std::unique_ptr<CloudPasswordStore> MakeKeyringPasswordStore()
{
    return std::make_unique<KeyringStore>();
}

void InstallCloudPasswordStore(std::unique_ptr<CloudPasswordStore> store)
{
    Installed() = std::move(store);
}

void SaveTTPW(const QString &password)
{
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
