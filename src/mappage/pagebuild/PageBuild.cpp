// Build-time tool for the map page files:
//   vexa_pagebuild art <folder>
//       draws the page images, arrows and waypoint-marker sets
//   vexa_pagebuild bundle <out.js> <leaflet.min.js> <leaflet.css> <page script>...
//       joins the page scripts in their order and appends the map library; it
//       is started only in map mode, so the stub mode runs without it
//   vexa_pagebuild page-archive <out.vxa> <folder>...
//       packs every name the program unpacks from the page archive, each taken
//       from the first folder that holds it
//   vexa_pagebuild zip <out.vxa> <file>...
//       packs the files under their plain names
#include "PageArt.h"
#include "PageResources.h"
#include "ZipArchive.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

int Fail(const QString &text)
{
    std::fprintf(stderr, "vexa_pagebuild: %s\n", qPrintable(text));
    return 1;
}

bool ReadFile(const QString &path, QByteArray *data)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    *data = file.readAll();
    return true;
}

// The text as a JavaScript string literal (ASCII only).
QByteArray JsString(const QByteArray &text)
{
    QByteArray out = "\"";
    for (const char ch : text) {
        const unsigned char c = static_cast<unsigned char>(ch);
        if (c == '"' || c == '\\')
            out += '\\' + QByteArray(1, ch);
        else if (c == '\n')
            out += "\\n";
        else if (c < 0x20 || c >= 0x7F || c == '<')
            out += QByteArray("\\u00") + QByteArray::number(c, 16).rightJustified(2, '0');
        else
            out += ch;
    }
    return out + "\"";
}

int Bundle(const QStringList &args)
{
    if (args.size() < 4)
        return Fail("bundle <out.js> <leaflet.min.js> <leaflet.css> <page script>...");
    QByteArray library, css;
    if (!ReadFile(args[1], &library) || !ReadFile(args[2], &css))
        return Fail("bundle: cannot read the map library");
    QByteArray page;
    for (int i = 3; i < args.size(); ++i) {
        QByteArray script;
        if (!ReadFile(args[i], &script))
            return Fail(args[i] + ": cannot read");
        if (!page.isEmpty() && !page.endsWith('\n'))
            page += '\n';
        page += script;
    }
    QByteArray code;
    for (const QByteArray &line : library.split('\n'))
        if (!line.startsWith("//# sourceMappingURL"))
            code += line + '\n';
    for (const char c : code)
        if (static_cast<unsigned char>(c) >= 0x80)
            return Fail("bundle: the map library is not plain ASCII");
    QByteArray out = page;
    out += "\n/* Leaflet, a JavaScript library for interactive maps. https://leafletjs.com\n"
           " * (c) 2010-2019 Vladimir Agafonkin, (c) 2010-2011 CloudMade. BSD-2-Clause licence. */\n";
    out += "window.vexaLeafletCss = " + JsString(css) + ";\n";
    out += "window.vexaLoadLeaflet = function () {\n" + code + "};\n";
    QFile file(args[0]);
    if (!file.open(QIODevice::WriteOnly) || file.write(out) != out.size())
        return Fail(args[0] + ": cannot write");
    return 0;
}

int Pack(const QString &out, const QStringList &files, const QStringList &names)
{
    QList<QPair<QString, QByteArray>> entries;
    for (int i = 0; i < files.size(); ++i) {
        QByteArray data;
        if (!ReadFile(files[i], &data))
            return Fail(files[i] + ": cannot read");
        entries << qMakePair(names[i], data);
    }
    QString error;
    if (!WriteZipArchive(out, entries, &error))
        return Fail(error);
    return 0;
}

int PageArchive(const QStringList &args)
{
    if (args.size() < 2)
        return Fail("page-archive <out.vxa> <folder>...");
    QStringList files;
    for (const QString &name : PageArchiveNames()) {
        QString found;
        for (int i = 1; i < args.size() && found.isEmpty(); ++i)
            if (QFileInfo::exists(QDir(args[i]).filePath(name)))
                found = QDir(args[i]).filePath(name);
        if (found.isEmpty())
            return Fail(name + ": not found for the page archive");
        files << found;
    }
    return Pack(args[0], files, PageArchiveNames());
}

} // namespace

int main(int argc, char **argv)
{
    // Images are drawn without text, so no window system is needed.
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    const QString command = args.value(0);
    args = args.mid(1);
    if (command == "art") {
        QString error;
        if (args.size() != 1 || !WritePageArt(args[0], &error))
            return Fail(error.isEmpty() ? "art <folder>" : error);
        return 0;
    }
    if (command == "bundle")
        return Bundle(args);
    if (command == "page-archive")
        return PageArchive(args);
    if (command == "zip" && args.size() >= 2) {
        QStringList names;
        for (const QString &file : args.mid(1))
            names << QFileInfo(file).fileName();
        return Pack(args[0], args.mid(1), names);
    }
    return Fail("usage: art | bundle | page-archive | zip");
}
