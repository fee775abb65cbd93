/*
 * Keeps a tree of keys and typed values in one text file that ends with a checksum. Reads go
 * through Current, which parses the file again only when its stamp differs from the one last seen.
 * Changes edit a copy of that tree and pass it to Save, which takes it over in memory only after
 * the file was written. Lookups use case-folded names, with the first spelling kept beside them
 * for output.
 */
#include "Registry.h"
#include "SafeFile.h"

#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>
#include <QUrl>
#include <QtDebug>

namespace platform {

namespace {

// File layout, one item a line:
//   VexaRegistry 1
//   K <key path>                 (percent-encoded UTF-8)
//   V <type> <value name> <data> (decimal, percent-encoded UTF-8, hexadecimal)
//   S <SHA-256 of all lines before this one, hexadecimal>
// Values belong to the key line above them. The last line makes a cut-off or
// altered file detectable.
const QByteArray kMagic = "VexaRegistry 1\n";

// Empty parts are dropped, so "/Software//Vexa/" and "Software\Vexa" name the same key; a path
// without parts is the root.
QStringList PathParts(QString keyPath)
{
    return keyPath.replace(u'/', u'\\').split(u'\\', Qt::SkipEmptyParts);
}

// Both levels of maps are keyed by this form, so each name must pass through here before a lookup
// or an insert.
QString Fold(const QString &name)
{
    return name.toCaseFolded();
}

QString FoldedPath(const QString &keyPath)
{
    return Fold(PathParts(keyPath).join(u'\\'));
}

// Blanks, line breaks and "%" are escaped, so a name can neither split a field nor start a line.
// An empty name gives an empty field.
QByteArray EncodeName(const QString &name)
{
    return QUrl::toPercentEncoding(name);
}

bool DecodeName(const QByteArray &field, QString *name)
{
    for (char c : field)
        if (c == ' ' || c == '\n')
            return false;
    *name = QUrl::fromPercentEncoding(field);
    return true;
}

// Checked beforehand because QByteArray::fromHex skips characters that are not digits instead of
// failing. Lower case only, as toHex writes it; an empty field is valid and means no data.
bool IsHex(const QByteArray &field)
{
    if (field.size() % 2)
        return false;
    for (char c : field)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f')))
            return false;
    return true;
}

} // namespace

Registry::Registry(QString filePath) : m_filePath(std::move(filePath)) {}

QString Registry::DefaultFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) + "/Vexa/registry";
}

Registry &Registry::CurrentUser()
{
    static Registry registry(DefaultFilePath());
    return registry;
}

// The maps are sorted, so equal trees give equal bytes. A value "Size" of type 4 holding the
// number 1 becomes "V 4 Size 01000000". The checksum covers all that is in out so far and must
// therefore be added last.
QByteArray Registry::Serialize(const Tree &tree)
{
    QByteArray out = kMagic;
    for (const Key &key : tree) {
        out += "K " + EncodeName(key.path) + '\n';
        for (auto v = key.values.cbegin(); v != key.values.cend(); ++v)
            out += "V " + QByteArray::number(v->type) + ' ' + EncodeName(key.valueNames.value(v.key())) + ' ' +
                   v->data.toHex() + '\n';
    }
    out += "S " + QCryptographicHash::hash(out, QCryptographicHash::Sha256).toHex() + '\n';
    return out;
}

// All or nothing: one line that does not fit rejects the whole file, and so does an empty file,
// which lacks the first line.
std::optional<Registry::Tree> Registry::Parse(const QByteArray &bytes)
{
    if (!bytes.startsWith(kMagic) || !bytes.endsWith('\n'))
        return std::nullopt;
    // The search starts before the final break and so finds the start of the last line. With no
    // earlier break it gives -1 + 1 = 0, the body is empty and the comparison fails.
    const qsizetype sumLine = bytes.lastIndexOf('\n', bytes.size() - 2) + 1;
    const QByteArray body = bytes.left(sumLine);
    if (bytes.mid(sumLine) !=
        "S " + QCryptographicHash::hash(body, QCryptographicHash::Sha256).toHex() + '\n')
        return std::nullopt;

    Tree tree;
    // Points into the tree. This holds while more keys are added, as inserting into the map does
    // not move its other entries.
    Key *current = nullptr;
    const QList<QByteArray> lines = body.mid(kMagic.size()).split('\n');
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) { // the split leaves an empty last item
        // Empty fields count: a nameless value without data, "V 3" and two blanks, still splits
        // into four.
        const QList<QByteArray> f = lines[i].split(' ');
        if (f.size() == 2 && f[0] == "K") {
            QString path;
            // The path must already be in the form PathParts and join produce; a doubled or
            // trailing separator means that Serialize did not write it.
            if (!DecodeName(f[1], &path) || PathParts(path).join(u'\\') != path || path.isEmpty())
                return std::nullopt;
            const QString folded = Fold(path);
            if (tree.contains(folded))
                return std::nullopt;
            current = &tree[folded];
            current->path = path;
        } else if (f.size() == 4 && f[0] == "V" && current) {
            bool ok = false;
            const quint32 type = f[1].toUInt(&ok);
            QString name;
            if (!ok || !DecodeName(f[2], &name) || !IsHex(f[3]) || current->values.contains(Fold(name)))
                return std::nullopt;
            current->valueNames.insert(Fold(name), name);
            current->values.insert(Fold(name), Value{type, QByteArray::fromHex(f[3])});
        } else {
            return std::nullopt;
        }
    }
    // Every parent of a key is a key.
    for (const Key &key : std::as_const(tree)) {
        // Looking at the direct parent is enough: as each key is checked, the whole chain up to
        // the top is covered.
        const qsizetype cut = key.path.lastIndexOf(u'\\');
        if (cut > 0 && !tree.contains(Fold(key.path.left(cut))))
            return std::nullopt;
    }
    return tree;
}

// The reference shows the cached tree, which a later call may clear and fill again, so methods
// that change something take a copy first.
const Registry::Tree &Registry::Current() const
{
    // Taken before the read: if the file is replaced in between, the stored stamp is already out
    // of date and the next call reads again.
    const FileStamp stamp = StampOf(m_filePath);
    if (m_stamp && *m_stamp == stamp)
        return m_tree;
    m_stamp = stamp;
    m_tree.clear();
    QByteArray bytes;
    switch (ReadWholeFile(m_filePath, &bytes)) {
    case ReadResult::Missing:
        m_state = FileState::Missing;
        break;
    case ReadResult::Unreadable:
        m_state = FileState::Unreadable;
        qWarning("The registry file %s cannot be read", qPrintable(m_filePath));
        break;
    case ReadResult::Read:
        if (std::optional<Tree> tree = Parse(bytes)) {
            m_tree = std::move(*tree);
            m_state = FileState::Good;
        } else {
            m_state = FileState::Damaged;
            qWarning("The registry file %s is damaged; it reads as empty", qPrintable(m_filePath));
        }
        break;
    }
    return m_tree;
}

bool Registry::Save(const Tree &tree)
{
    // Brings m_state up to date with the file now on disk, which the two checks below rely on. It
    // may clear m_tree, so the argument must be a separate copy.
    Current();
    if (m_state == FileState::Unreadable)
        return false;
    if (m_state == FileState::Damaged && KeepDamagedFileAside(m_filePath).isEmpty())
        return false;
    // The result is not looked at, since a folder that could not be made shows as a failed write
    // below.
    MakeFolder(QFileInfo(m_filePath).absolutePath(), NewFile::Private);
    QString error;
    if (!WriteFileAtomically(m_filePath, Serialize(tree), &error)) {
        qWarning("The registry file %s cannot be written: %s", qPrintable(m_filePath), qPrintable(error));
        m_stamp.reset(); // read again next time: the file is as it was
        return false;
    }
    m_tree = tree;
    m_state = FileState::Good;
    // Stamps the file just written, so the next call does not parse it again.
    m_stamp = StampOf(m_filePath);
    return true;
}

bool Registry::KeyExists(const QString &keyPath) const
{
    const QString folded = FoldedPath(keyPath);
    return folded.isEmpty() || Current().contains(folded);
}

// Walks down from the top, one part at a time. A parent that exists lends its spelling: with
// "Software" present, "SOFTWARE\New" is stored as "Software\New".
bool Registry::AddKey(Tree &tree, const QString &keyPath)
{
    const QStringList parts = PathParts(keyPath);
    QString path;
    bool added = false;
    for (const QString &part : parts) {
        Key &key = tree[Fold(path.isEmpty() ? part : path + u'\\' + part)];
        // The map made this entry just now if its path is still empty, because stored keys have
        // one.
        if (key.path.isEmpty()) {
            key.path = path.isEmpty() ? part : path + u'\\' + part;
            added = true;
        }
        path = key.path;
    }
    return added;
}

bool Registry::CreateKey(const QString &keyPath)
{
    Tree tree = Current();
    return !AddKey(tree, keyPath) || Save(tree);
}

bool Registry::DeleteKey(const QString &keyPath)
{
    const QString folded = FoldedPath(keyPath);
    Tree tree = Current();
    if (folded.isEmpty() || !tree.contains(folded))
        return false;
    // The separator in the prefix keeps a neighbour alive: deleting "app" takes "app\x" along but
    // not "apple".
    tree.removeIf(
        [&](const auto &item) { return item.key() == folded || item.key().startsWith(folded + u'\\'); });
    return Save(tree);
}

QStringList Registry::SubKeyNames(const QString &keyPath) const
{
    const QString folded = FoldedPath(keyPath);
    // For "software" the prefix is "software\": "software\a" is listed, while "software\a\b" is
    // not, as a separator remains behind the prefix. The root's empty prefix selects the top-level
    // keys.
    const QString prefix = folded.isEmpty() ? QString() : folded + u'\\';
    const Tree &tree = Current();
    QStringList names;
    for (auto it = tree.cbegin(); it != tree.cend(); ++it)
        if (it.key().startsWith(prefix) && !it.key().mid(prefix.size()).contains(u'\\'))
            names << it->path.mid(prefix.size());
    return names;
}

QStringList Registry::ValueNames(const QString &keyPath) const
{
    return Current().value(FoldedPath(keyPath)).valueNames.values();
}

std::optional<Registry::Value> Registry::QueryValue(const QString &keyPath, const QString &name) const
{
    const Tree &tree = Current();
    const auto key = tree.constFind(FoldedPath(keyPath));
    if (key == tree.cend())
        return std::nullopt;
    const auto value = key->values.constFind(Fold(name));
    if (value == key->values.cend())
        return std::nullopt;
    return *value;
}

bool Registry::SetValue(const QString &keyPath, const QString &name, const Value &value)
{
    const QString folded = FoldedPath(keyPath);
    if (folded.isEmpty())
        return false;
    Tree tree = Current();
    // Must come before the lookup below, which would otherwise create a key with no path and no
    // parents.
    const bool added = AddKey(tree, keyPath);
    Key &key = tree[folded];
    const QString foldedName = Fold(name);
    const auto old = key.values.constFind(foldedName);
    // The same type and data again cost no write.
    if (!added && old != key.values.cend() && *old == value)
        return true;
    if (!key.valueNames.contains(foldedName))
        key.valueNames.insert(foldedName, name);
    key.values.insert(foldedName, value);
    return Save(tree);
}

bool Registry::DeleteValue(const QString &keyPath, const QString &name)
{
    Tree tree = Current();
    const auto key = tree.find(FoldedPath(keyPath));
    // remove returns how many entries went, so 0 means that the value was not there.
    if (key == tree.end() || !key->values.remove(Fold(name)))
        return false;
    key->valueNames.remove(Fold(name));
    return Save(tree);
}

QByteArray Registry::TextData(const QString &text)
{
    QByteArray data;
    data.reserve((text.size() + 1) * 2);
    for (QChar c : text) {
        data += char(c.unicode() & 0xFF);
        data += char(c.unicode() >> 8);
    }
    data += QByteArray(2, '\0');
    return data;
}

QString Registry::TextOf(const QByteArray &data)
{
    QString text;
    for (qsizetype i = 0; i < data.size(); i += 2) {
        // The casts stop sign extension: where char is signed, the byte 0xE9 would otherwise turn
        // the unit into 0xFFE9.
        const char16_t unit =
            char16_t(quint8(data[i]) | (i + 1 < data.size() ? quint8(data[i + 1]) << 8 : 0));
        if (unit == 0)
            break;
        text += QChar(unit);
    }
    return text;
}

// Shifts out the lowest byte first, whatever the machine's own order: 0x12345678 becomes 78 56 34
// 12.
QByteArray Registry::DwordData(quint32 value)
{
    QByteArray data(4, '\0');
    for (int i = 0; i < 4; ++i)
        data[i] = char((value >> (8 * i)) & 0xFF);
    return data;
}

} // namespace platform
