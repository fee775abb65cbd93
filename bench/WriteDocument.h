#pragma once
// The document the write drivers save: COUNT points on a grid over the
// Netherlands, the first of kind 4, every fiftieth and the last a
// destination, names with an accented letter, every tenth point with a note.
// The document is current in tab 1 and saved into the folder of OUT.

#include "FormVexaState.h"
#include "Services.h"

#include "Ansi.h"
#include "AppGlobals.h"
#include "TextFiles.h"
#include "Utf8.h"

#include <QFileInfo>

#include <cstdio>

// A write driver's arguments, KIND COUNT OUT.
struct WriteArguments
{
    QByteArray kind;
    int count = 0;
    QString out; // absolute
};
// False, after the usage line naming the kinds, when they are not three.
inline bool ReadWriteArguments(int argc, char **argv, const char *kinds, WriteArguments *arguments)
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s %s COUNT OUT\n", argv[0], kinds);
        return false;
    }
    arguments->kind = argv[1];
    arguments->count = QByteArray(argv[2]).toInt();
    arguments->out = QFileInfo(QString::fromLocal8Bit(argv[3])).absoluteFilePath();
    return true;
}

struct WriteDocument
{
    FormVexaState state;
    Services services;
    TFormMaps doc{1};

    explicit WriteDocument(const QString &out)
    {
        PadDocCaption = QFileInfo(out).absolutePath() + u'/';
        // As the program reads it from its data folder at start.
        UTF8PreAmbule = AnsiToString(QByteArray(kUtf8Bom));
        state.growPerTabArrays(1);
        state.CurrentFormMaps = &doc;
    }

    // The place of point i in 1/100000 degree, and its type.
    static void Point(int i, int count, int *lon, int *lat, int *type)
    {
        *lon = 400000 + (i % 1000) * 300;
        *lat = 5100000 + (i / 1000) * 250;
        *type = i == 0 ? 4 : (i == count - 1 ? 2 : (i % 50 == 0 ? 2 : 0));
    }

    void AddPoint(int i, int count)
    {
        int lon = 0, lat = 0, type = 0;
        Point(i, count, &lon, &lat, &type);
        const QString name = QStringLiteral("Caf\u00E9 %1").arg(i + 1);
        TListItem &line = doc.ListView1.Add();
        line.Caption = QString::number(lon) + u'|' + QString::number(lat) + u'|' + name + u'|' +
                       QString::number(type) + u'|';
        line.ImageIndex = type == 4 ? 0 : type;
        doc.ListView2.Add().Caption = name;
        doc.ListViewNotes.Add().Caption = i % 10 == 0 ? QStringLiteral("Stop %1<br>fuel & food").arg(i) : QString();
    }
};
