#pragma once
// A document tab, the route files and the further formats registered as the
// main window registers them, for the tests of the further formats' readers
// and writers.
#include "FormatsServices.h"
#include "GarminDatabase.h"

#include "RouteFilesServices.h"

#include "FormVexaState.h"
#include "Services.h"
#include "TFormMaps.h"

#include "AppGlobals.h"
#include "TestFiles.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <memory>

class FurtherFormats : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    FormVexaState state;
    Services services;
    RouteFilesServices *files = nullptr;
    FormatsServices *formats = nullptr;
    TFormMaps doc{1};

    void SetUp() override
    {
        auto f = std::make_unique<FormatsServices>(state, services);
        formats = f.get();
        services.Formats.replace(std::move(f));
        auto r = std::make_unique<RouteFilesServices>(state, services);
        files = r.get();
        services.RouteFiles.replace(std::move(r));
        state.growPerTabArrays(1);
        state.PageControl1.Pages.append(TTabSheet{1, &doc});
        state.CurrentFormMaps = &doc;
    }
    // A Garmin planner database read with the kind and the name its list
    // windows would be answered with.
    bool ReadGarmin(const QString &path, const QString &kind, const QString &name, TListView &L1,
                    TListView &L2, TFormMaps *form = nullptr)
    {
        FileReading reading(*services.RouteFiles, path);
        return ::ImportGarmin(formats->frame(), path, false, kind, name, L1, L2, form);
    }
    // A data folder of the test's own (PadDocCaption), ending in "/".
    QString data;
    void UseDataFolder()
    {
        data = folder.filePath("data") + "/";
        QDir().mkpath(data);
        PadDocCaption = data;
    }
    void TearDown() override
    {
        if (!data.isEmpty())
            PadDocCaption.clear();
    }

    QString File(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        WriteBytes(path, bytes);
        return path;
    }
    // The document's rows as point lines.
    void Document(const QStringList &lines)
    {
        doc.ListView1.Clear();
        doc.ListView2.Clear();
        for (const QString &line : lines) {
            doc.ListView1.Add().Caption = line;
            doc.ListView2.Add().Caption = line.section('|', 2, 2);
        }
    }
    // Opens the file as a tab would, into fresh lists.
    bool Open(const QString &path, TListView &L1, TListView &L2, TFormMaps *form)
    {
        return files->BestandOpenen(path, &L1, &L2, form);
    }
    static QStringList Types(const TListView &L1)
    {
        QStringList types;
        for (int i = 0; i < L1.Count(); ++i)
            types << QStringLiteral("%1:%2")
                         .arg(L1.Items(i).Caption.section('|', 3, 3))
                         .arg(L1.Items(i).ImageIndex);
        return types;
    }
};
