/*
 * Keeps one login per catalogue site in two places that share the site address as key: the user
 * name in an INI file, the password in the password store. Each password lookup first runs the
 * take-over, so an entry still waiting in the file can reach the store before the store is asked.
 * An entry the store refuses stays in the file and is tried again at the next lookup.
 */
#include "SiteLogins.h"

#include "AppGlobals.h"
#include "IniFiles.h"
#include "TextFiles.h"

#include <QFileInfo>
#include <QStringList>

namespace {

const QString kUserNames = QStringLiteral("LN");
const QString kEarlierPasswords = QStringLiteral("WW");

platform::PasswordStore &SiteStore()
{
    return platform::PasswordStoreFor(SitePasswordUse(), RemovableDevice == 1);
}

// The name of a section line ("[ name ]"), empty for any other line.
QString SectionOfLine(const QString &line)
{
    const QString trimmed = line.trimmed();
    if (!trimmed.startsWith(u'[') || !trimmed.contains(u']'))
        return {};
    // For "[ WW ]" the closing bracket is at index 5, so 4 characters are taken and trimmed to
    // "WW". "[]" gives an empty name and so counts as an ordinary line.
    return trimmed.mid(1, trimmed.indexOf(u']') - 1).trimmed();
}

} // namespace

QString SiteLoginsFile()
{
    return PadDocCaption + QStringLiteral("login.vxa");
}

const platform::PasswordUse &SitePasswordUse()
{
    static const platform::PasswordUse use{QStringLiteral("org.vexa.POISite"), QStringLiteral("site"),
                                           QStringLiteral("Vexa POI site"), QStringLiteral("poi-sites")};
    return use;
}

QString SiteUserName(const QString &site)
{
    return GetMyPrivateProfileStringANSI(kUserNames, site, QString(), SiteLoginsFile());
}

QString SitePassword(const QString &site)
{
    TakeOverSitePasswords();
    return SiteStore().load(site);
}

bool StoreSiteLogin(const QString &site, const QString &userName, const QString &password)
{
    const bool stored = SiteStore().save(site, password);
    if (!stored)
        qWarning("The password of a POI site could not be stored.");
    // The write stands before "stored", so the user name is kept even when the store refused the
    // password.
    return WriteMyPrivateProfileStringANSI(kUserNames, site, userName, SiteLoginsFile()) && stored;
}

void TakeOverSitePasswords()
{
    const QString file = SiteLoginsFile();
    if (!QFileInfo::exists(file))
        return;
    QStringList lines;
    try {
        lines = OpenFileForLines(file);
    } catch (const FileError &) {
        return;
    }
    QStringList kept;
    bool inSection = false, changed = false, sectionKept = false;
    // Index in kept of the section's header line, -1 outside that section; it stays valid because
    // later lines are only appended behind it.
    qsizetype header = -1;
    for (const QString &line : lines) {
        const QString section = SectionOfLine(line);
        if (!section.isEmpty()) {
            if (inSection && !sectionKept && header >= 0)
                kept.removeAt(header); // the section went with its last entry
            inSection = section.compare(kEarlierPasswords, Qt::CaseInsensitive) == 0;
            sectionKept = false;
            header = inSection ? kept.size() : -1;
            kept.append(line);
            continue;
        }
        const qsizetype equals = line.indexOf(u'=');
        if (!inSection || equals < 0) {
            // Any non-blank line without "=" keeps the header in the file; blank lines do not.
            sectionKept = sectionKept || (inSection && !line.trimmed().isEmpty());
            kept.append(line);
            continue;
        }
        const QString site = line.left(equals).trimmed();
        const QString password = GetMyPrivateProfileStringANSI(kEarlierPasswords, site, QString(), file);
        // An empty password is dropped without asking the store, where saving it would remove what
        // is kept for the site.
        if (password.isEmpty() || SiteStore().save(site, password)) {
            changed = true;
        } else {
            sectionKept = true;
            kept.append(line);
        }
    }
    if (inSection && !sectionKept && header >= 0)
        kept.removeAt(header);
    // A bare header without entries leaves changed false; the smaller line count then gets the
    // file rewritten.
    if (changed || kept.size() != lines.size())
        SaveFileInProperFormat(file, LinesText(kept), IsUtf8Encoded(file) ? 1 : 2);
}
