/*
 * Reads and writes the user's settings in one of two stores, chosen anew on each call by
 * Portable(). The profile functions go to "Vexa.ini" in portable mode and otherwise to a registry
 * key built by SectionKey, where numbers too are kept as text and parsed by WholeNumber. The DWORD
 * functions and RegKeyExists take a full key path and use the registry in either mode.
 * MaakMyDocLocatie builds on the same settings to find and create the route folder.
 */
#include "Settings.h"
#include "SettingsSections.h"

#include "AppGlobals.h"
#include "PrivateProfile.h"
#include "Registry.h"
#include "SafeFile.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <limits>
#include <optional>

using platform::Registry;

namespace {

bool Portable()
{
    return RemovableDevice == 1;
}

QString PortableFile()
{
    // Joined without a separator, so PadDocCaption must already end in one for the file to lie
    // inside that folder.
    return PadDocCaption + "Vexa.ini";
}

QString SectionKey(const QString &section)
{
    return "Software\\Vexa\\" + section;
}

// The registry text of a setting, read up to its first NUL whatever the
// value's type; nothing when the section key or the value is missing.
std::optional<QString> RegistryText(const QString &section, const QString &key)
{
    const std::optional<Registry::Value> value = Registry::CurrentUser().QueryValue(SectionKey(section), key);
    if (!value)
        return std::nullopt;
    return Registry::TextOf(value->data);
}

// Leading blanks, an optional sign and decimal digits that fit 32 bits.
std::optional<int> WholeNumber(const QString &text)
{
    qsizetype i = 0;
    while (i < text.size() && (text[i] == u' ' || text[i] == u'\t'))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+'))
        negative = text[i++] == u'-';
    // Nothing but blanks or a lone sign is no number.
    if (i == text.size())
        return std::nullopt;
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        if (text[i] < u'0' || text[i] > u'9')
            return std::nullopt;
        value = value * 10 + (text[i].unicode() - u'0');
        // The limit is one above the largest int, so that the digits of "-2147483648" pass;
        // without the minus the same digits are refused below. Testing after each digit also keeps
        // a long row of digits from overflowing the 64-bit value.
        if (value > qint64(std::numeric_limits<int>::max()) + 1)
            return std::nullopt;
    }
    value = negative ? -value : value;
    if (value > std::numeric_limits<int>::max())
        return std::nullopt;
    return int(value);
}

bool IsFolder(const QString &path)
{
    return QFileInfo(path).isDir();
}

} // namespace

int GetMyProfileInt(const QString &section, const QString &key, int defaultValue)
{
    if (Portable())
        return int(platform::GetPrivateProfileInt(section, key, defaultValue, PortableFile()));
    const std::optional<QString> text = RegistryText(section, key);
    if (!text)
        return defaultValue;
    return WholeNumber(*text).value_or(defaultValue);
}

QString GetMyProfileString(const QString &section, const QString &key, const QString &defaultValue)
{
    if (Portable())
        return platform::GetPrivateProfileString(section, key, defaultValue, PortableFile());
    return RegistryText(section, key).value_or(defaultValue);
}

bool WriteMyProfileString(const QString &section, const QString &key, const QString &value)
{
    if (Portable())
        return platform::WritePrivateProfileString(section, key, value, PortableFile());
    Registry &registry = Registry::CurrentUser();
    if (!value.isEmpty())
        return registry.SetValue(SectionKey(section), key, {Registry::RegSz, Registry::TextData(value)});
    // An empty value removes the setting, so that its default comes back.
    if (GetMyProfileString(section, key, QString()).isEmpty())
        return true;
    return registry.DeleteValue(SectionKey(section), key);
}

bool EraseMyProfileSection(const QString &section)
{
    // A blank name would lead to the key above all the sections, so it is refused before either
    // store is touched.
    if (section.trimmed().isEmpty())
        return false;
    if (Portable())
        return platform::DeletePrivateProfileSection(section, PortableFile());
    Registry &registry = Registry::CurrentUser();
    // A section that does not exist counts as erased.
    return !registry.KeyExists(SectionKey(section)) || registry.DeleteKey(SectionKey(section));
}

int Read_Reg_DWORD(const QString &keyPath, const QString &name)
{
    const std::optional<Registry::Value> value = Registry::CurrentUser().QueryValue(keyPath, name);
    if (!value || value->data.size() > 4)
        return 0;
    quint32 number = 0;
    // The lowest byte comes first: the bytes 2C 01 give 44 + 256 = 300. The cast to quint8 keeps
    // bytes from 0x80 up from spreading their sign into the higher bits.
    for (qsizetype i = 0; i < value->data.size(); ++i)
        number |= quint32(quint8(value->data[i])) << (8 * i);
    return int(number);
}

bool Write_Reg_DWORD(const QString &keyPath, const QString &name, int value)
{
    if (Read_Reg_DWORD(keyPath, name) == value)
        return true;
    return Registry::CurrentUser().SetValue(keyPath, name,
                                            {Registry::RegDword, Registry::DwordData(quint32(value))});
}

bool RegKeyExists(const QString &keyPath)
{
    return Registry::CurrentUser().KeyExists(keyPath);
}

QString MaakMyDocLocatie(const QString &subFolder)
{
    QString folder;
    if (Portable()) {
        folder = PadDocCaption + "VexaDocs";
    } else {
        QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!documents.isEmpty() && !documents.endsWith(u'/'))
            documents += u'/';
        QString base = GetMyProfileString("Main", "VexaDocs", QString());
        if (!base.isEmpty() && !base.endsWith(u'/'))
            base += u'/';
        // A configured folder that no longer exists, such as one on a drive now absent, falls back
        // to the documents folder and is not created.
        if (base.isEmpty() || !IsFolder(base))
            base = documents;
        // Going on with an empty base would create "Vexa" relative to the current directory.
        if (base.isEmpty())
            return {};
        folder = base + "Vexa";
    }

    platform::MakeFolder(folder, platform::NewFile::Document);
    QString result = folder;
    if (!subFolder.isEmpty()) {
        // "POI" and "/POI" name the same sub-folder.
        result += subFolder.startsWith(u'/') ? subFolder : u'/' + subFolder;
        platform::MakeFolder(result, platform::NewFile::Document);
    }
    // What counts is whether the folders exist now, so one that was there before is as good as one
    // just made.
    if (!IsFolder(folder) || !IsFolder(result))
        return {};
    return result;
}

bool UsableAsSettingsKey(const QString &key)
{
    // The bracket is looked for after leading blanks, so " [x" is refused too, while "a[b" passes.
    return !key.trimmed().isEmpty() && !key.contains(u'\r') && !key.contains(u'\n') && !key.contains(u'=') &&
           !key.trimmed().startsWith(u'[');
}
